'use strict';
// Key codes as the emulator takes them (GLFW numbering), and the US layout
// that turns a character into the keys that type it.

const Key = {
  Space: 32, Apostrophe: 39, Comma: 44, Minus: 45, Period: 46, Slash: 47,
  Semicolon: 59, Equal: 61, LeftBracket: 91, Backslash: 92, RightBracket: 93, Grave: 96,
  Esc: 256, Enter: 257, Tab: 258, Backspace: 259, Ins: 260, Del: 261,
  Right: 262, Left: 263, Down: 264, Up: 265, PgUp: 266, PgDn: 267, Home: 268, End: 269,
  F1: 290, F2: 291, F3: 292, F4: 293, F5: 294, F6: 295, F7: 296, F8: 297, F9: 298, F10: 299,
  Pause: 284, LShift: 340, LCtrl: 341, LAlt: 342,
};
for (let c = 0; c < 26; c++) Key[String.fromCharCode(65 + c)] = 65 + c;
for (let d = 0; d < 10; d++) Key[`D${d}`] = 48 + d;

// Unshifted characters that are their own key code, and the shifted ones
// with the key they are on.
const PLAIN = " '-,./;=[\\]`0123456789";
const SHIFTED = { '~': '`', '!': '1', '@': '2', '#': '3', '$': '4', '%': '5', '^': '6', '&': '7',
  '*': '8', '(': '9', ')': '0', _: '-', '+': '=', '{': '[', '}': ']', '|': '\\', ':': ';',
  '"': "'", '<': ',', '>': '.', '?': '/' };
const CONTROL = { '\r': Key.Enter, '\n': Key.Enter, '\t': Key.Tab, '\b': Key.Backspace, '\x1b': Key.Esc };

// The chord (keys held together, modifiers first) that types `ch`.
function chordFor(ch) {
  if (ch >= 'a' && ch <= 'z') return [ch.toUpperCase().charCodeAt(0)];
  if (ch >= 'A' && ch <= 'Z') return [Key.LShift, ch.charCodeAt(0)];
  if (PLAIN.includes(ch)) return [ch.charCodeAt(0)];
  if (SHIFTED[ch]) return [Key.LShift, SHIFTED[ch].charCodeAt(0)];
  if (CONTROL[ch]) return [CONTROL[ch]];
  throw new Error(`no key types ${JSON.stringify(ch)}`);
}

// Key events for a list of chords: every key of a chord goes down in order,
// is held, and they come up in reverse order; `gap` ms separate the chords.
function chordEvents(chords, { hold = 8, gap = 8 } = {}) {
  const events = [];
  for (const chord of chords) {
    const codes = Array.isArray(chord) ? chord : [chord];
    codes.forEach((code, i) => events.push({ code, pressed: true, gap: i === 0 ? gap : 1 }));
    [...codes].reverse().forEach((code, i) => events.push({ code, pressed: false, gap: i === 0 ? hold : 1 }));
  }
  return events;
}

module.exports = { Key, chordFor, chordEvents };
