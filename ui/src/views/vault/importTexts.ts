// What a decoded QR code or a pasted text holds, and the fixed texts the imports answer with.

export const MIGRATION_REFUSED =
  'Google Authenticator migration QR is too dense for webcams and no longer supported. Please scan standard setup QR codes.';

export type OtpTextKind = 'otpauth' | 'migration' | 'other';

export function otpTextKind(text: string): OtpTextKind {
  if (text.startsWith('otpauth://')) return 'otpauth';
  if (text.startsWith('otpauth-migration://')) return 'migration';
  return 'other';
}

// A secret key as the code commands take it: no white space, upper case.
export function compactSecretKey(secret: string): string {
  return secret.replace(/\s/g, '').toUpperCase();
}

const BARE_SECRET = /^[A-Z2-7]+=*$/;
const MIN_BARE_SECRET_LENGTH = 8;

// The otpauth URI a bare base32 secret is imported under, or null when the text is not one.
export function bareSecretUri(text: string): string | null {
  const compact = text.replace(/[\s-]/g, '').toUpperCase();
  if (compact.length < MIN_BARE_SECRET_LENGTH || !BARE_SECRET.test(compact)) return null;
  return `otpauth://totp/Imported:${compact.slice(0, 4)}?secret=${compact}&issuer=Tavrelo`;
}

// The URI the menu's text import sends for a trimmed text, or null when it is neither form.
export function menuImportUri(trimmed: string): string | null {
  return trimmed.startsWith('otpauth://') ? trimmed : bareSecretUri(trimmed);
}

// Reads a file or a clipboard item as a data URL; null when nothing was read.
export function readAsDataUrl(blob: Blob): Promise<string | null> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(typeof reader.result === 'string' && reader.result !== '' ? reader.result : null);
    reader.onerror = () => reject(reader.error ?? new Error('Error reading file'));
    reader.readAsDataURL(blob);
  });
}
