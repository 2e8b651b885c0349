'use strict';
// The harness's key codes (keys.js) as QEMU names them in send-key.
const { Key } = require('./keys');

const QCODES = new Map([
  [Key.Space, 'spc'], [Key.Apostrophe, 'apostrophe'], [Key.Comma, 'comma'], [Key.Minus, 'minus'],
  [Key.Period, 'dot'], [Key.Slash, 'slash'], [Key.Semicolon, 'semicolon'], [Key.Equal, 'equal'],
  [Key.LeftBracket, 'bracket_left'], [Key.Backslash, 'backslash'], [Key.RightBracket, 'bracket_right'],
  [Key.Grave, 'grave_accent'], [Key.Esc, 'esc'], [Key.Enter, 'ret'], [Key.Tab, 'tab'],
  [Key.Backspace, 'backspace'], [Key.Ins, 'insert'], [Key.Del, 'delete'], [Key.Right, 'right'],
  [Key.Left, 'left'], [Key.Down, 'down'], [Key.Up, 'up'], [Key.PgUp, 'pgup'], [Key.PgDn, 'pgdn'],
  [Key.Home, 'home'], [Key.End, 'end'], [Key.Pause, 'pause'],
  [Key.LShift, 'shift'], [Key.LCtrl, 'ctrl'], [Key.LAlt, 'alt'],
]);
for (let c = 0; c < 26; c++) QCODES.set(Key.A + c, String.fromCharCode(97 + c));
for (let d = 0; d < 10; d++) QCODES.set(Key.D0 + d, String(d));
for (let f = 0; f < 10; f++) QCODES.set(Key.F1 + f, `f${f + 1}`);

function qcodeOf(code) {
  const name = QCODES.get(code);
  if (!name) throw new Error(`QEMU has no key for key code ${code}`);
  return name;
}

module.exports = { qcodeOf };
