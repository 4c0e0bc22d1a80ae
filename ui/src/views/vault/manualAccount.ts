import { compactSecretKey } from './importTexts';

// The manual add form and the command it sends: a password or a URL makes a vault account, a bare
// secret a one-time-password account.

export interface ManualForm {
  alias: string;
  issuer: string;
  accountName: string;
  secretKey: string;
  username: string;
  password: string;
  url: string;
  uriMatchType: number;
}

export const EMPTY_MANUAL_FORM: ManualForm = {
  alias: '',
  issuer: '',
  accountName: '',
  secretKey: '',
  username: '',
  password: '',
  url: '',
  uriMatchType: 0,
};

const blank = (text: string) => text.trim() === '';
const orNull = (text: string) => (blank(text) ? null : text.trim());

export function canSubmitManual(form: ManualForm): boolean {
  return !blank(form.alias) && !blank(form.accountName) && (!blank(form.secretKey) || !blank(form.password));
}

export function manualAddCall(form: ManualForm): { command: string; args: Record<string, unknown> } {
  const secret = compactSecretKey(form.secretKey);
  if (!blank(form.password) || !blank(form.url)) {
    return {
      command: 'vault_add_account',
      args: {
        request: {
          alias: form.alias.trim(),
          issuer: orNull(form.issuer),
          account_name: form.accountName.trim(),
          cipher_type: 1,
          username: orNull(form.username),
          url: orNull(form.url),
          uri_match_type: form.uriMatchType,
          reprompt: 0,
          is_favorite: false,
          payload: {
            password: orNull(form.password),
            totp_secret: secret === '' ? null : secret,
            notes: null,
            custom_fields: [],
            password_history: [],
          },
        },
      },
    };
  }
  return {
    command: 'mfa_add_account',
    args: {
      request: {
        alias: form.alias.trim(),
        issuer: orNull(form.issuer),
        account_name: form.accountName.trim(),
        secret_key: secret,
      },
    },
  };
}
