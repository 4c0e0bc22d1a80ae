const CODE_ALPHABET = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';
export const PAIRING_CODE_LENGTH = 12;

type RandomFill = (bytes: Uint8Array) => Uint8Array;
const systemRandom: RandomFill = (bytes) => crypto.getRandomValues(bytes);

// A one-time code the user sends with /start, so that only their chat can pair. Bytes that would
// bias the alphabet are drawn again.
export function newPairingCode(random: RandomFill = systemRandom): string {
  const limit = 256 - (256 % CODE_ALPHABET.length);
  let code = '';
  while (code.length < PAIRING_CODE_LENGTH) {
    for (const byte of random(new Uint8Array(PAIRING_CODE_LENGTH))) {
      if (byte < limit && code.length < PAIRING_CODE_LENGTH) code += CODE_ALPHABET[byte % CODE_ALPHABET.length];
    }
  }
  return code;
}
