'use strict';
// Code page 437 as Unicode, for showing screens as text and for writing
// expected screens as text. 00h shows as a space.
const HIGH =
  'ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»' +
  '░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀' +
  'αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0';
const LOW = ' ☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼';

const TO_UNICODE = [];
for (let b = 0; b < 256; b++) {
  if (b < 0x20) TO_UNICODE.push(LOW[b]);
  else if (b < 0x7f) TO_UNICODE.push(String.fromCharCode(b));
  else if (b === 0x7f) TO_UNICODE.push('⌂');
  else TO_UNICODE.push(HIGH[b - 0x80]);
}
const FROM_UNICODE = new Map(TO_UNICODE.map((u, b) => [u, b]));
FROM_UNICODE.set(' ', 0x20);

function toUnicode(byte) {
  return TO_UNICODE[byte];
}

// The code page 437 byte for one character of a string; throws for a
// character the code page does not have.
function fromUnicode(ch) {
  const b = FROM_UNICODE.get(ch);
  if (b === undefined) throw new Error(`no code page 437 character for ${JSON.stringify(ch)}`);
  return b;
}

module.exports = { toUnicode, fromUnicode };
