// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { filterAccounts, mergeMatching } from '../mfaMenu/menuAccounts';
import { countdownFraction, countdownLevel, hasCode, shownAlias, urlWithoutScheme } from './accountPresentation';
import { storedLength, storedSwitch } from './generatorOptions';
import { bareSecretUri, compactSecretKey, menuImportUri, otpTextKind } from './importTexts';
import { canSubmitManual, EMPTY_MANUAL_FORM, manualAddCall } from './manualAccount';
import type { VaultAccountSummary } from './vaultTypes';

const account = (uuid: string, extra: Partial<VaultAccountSummary> = {}): VaultAccountSummary => ({
  uuid,
  alias: uuid,
  account_name: `${uuid}@example.org`,
  usage_count: 0,
  is_healthy: true,
  ...extra,
});

describe('countdown', () => {
  it.each([
    [30, 'success', 1],
    [16, 'success', 16 / 30],
    [15, 'warning', 0.5],
    [6, 'warning', 0.2],
    [5, 'error', 5 / 30],
    [0, 'error', 0],
    [45, 'success', 1],
  ])('%i s left is %s with %f of the circle', (seconds, level, fraction) => {
    expect(countdownLevel(seconds)).toBe(level);
    expect(countdownFraction(seconds)).toBeCloseTo(fraction);
  });
});

describe('account presentation', () => {
  it.each([
    [{ has_mfa: true, has_password: true }, true],
    [{ has_mfa: false }, false],
    [{}, true],
    [{ has_password: true }, false],
    [{ url: 'https://example.org' }, false],
  ])('%o has a code: %s', (flags, expected) => {
    expect(hasCode(flags)).toBe(expected);
    expect(shownAlias(account('gh', flags))).toBe(expected ? 'mfa-gh' : 'gh');
  });

  it.each([
    ['https://mail.example.org/inbox', 'mail.example.org/inbox'],
    ['http://example.org', 'example.org'],
    ['ftp://example.org', 'ftp://example.org'],
    ['example.org/https://x', 'example.org/https://x'],
  ])('shows %s as %s', (url, shown) => expect(urlWithoutScheme(url)).toBe(shown));
});

describe('menu list', () => {
  it('puts matching accounts first, each account once, in their own orders', () => {
    const all = ['a', 'b', 'c', 'd'].map((uuid) => account(uuid));
    const merged = mergeMatching(all, [account('c'), account('a')]);
    expect(merged.map((row) => row.uuid)).toEqual(['c', 'a', 'b', 'd']);
    expect(mergeMatching(all, [])).toBe(all);
  });

  it.each([
    ['', ['gh', 'mail', 'bank']],
    ['GIT', ['gh']],
    ['inbox', ['mail']],
    ['alice', ['bank']],
    ['bank.example', ['bank']],
    ['zzz', []],
  ])('search %j shows %j', (search, uuids) => {
    const rows = [
      account('gh', { issuer: 'GitHub' }),
      account('mail', { account_name: 'Inbox' }),
      account('bank', { username: 'Alice', url: 'https://bank.example', issuer: null }),
    ];
    expect(filterAccounts(rows, search).map((row) => row.uuid)).toEqual(uuids);
  });
});

describe('imported texts', () => {
  it.each([
    ['otpauth://totp/x?secret=AB', 'otpauth'],
    ['otpauth-migration://offline?data=x', 'migration'],
    ['OTPAUTH://totp/x', 'other'],
    ['https://example.org', 'other'],
  ])('%s is %s', (text, kind) => expect(otpTextKind(text)).toBe(kind));

  it.each([
    ['jbsw y3dp-ehpk 3pxp', 'otpauth://totp/Imported:JBSW?secret=JBSWY3DPEHPK3PXP&issuer=Tavrelo'],
    ['JBSWY3DP==', 'otpauth://totp/Imported:JBSW?secret=JBSWY3DP==&issuer=Tavrelo'],
    ['JBSWY3', null],
    ['JBSWY3DP1', null],
    ['JBSW=Y3DP', null],
    ['', null],
  ])('bare secret %j imports as %j', (text, uri) => expect(bareSecretUri(text)).toBe(uri));

  it('takes otpauth URIs as they are before trying a bare secret', () => {
    expect(menuImportUri('otpauth://totp/a?secret=B')).toBe('otpauth://totp/a?secret=B');
    expect(menuImportUri('call me at 9')).toBeNull();
    // Letters only read as base32, as the menu reads them.
    expect(menuImportUri('hello world')).toBe('otpauth://totp/Imported:HELL?secret=HELLOWORLD&issuer=Tavrelo');
  });

  it('compacts a typed secret key', () => expect(compactSecretKey(' jbsw y3dp\tehpk ')).toBe('JBSWY3DPEHPK'));
});

describe('manual add', () => {
  const form = { ...EMPTY_MANUAL_FORM, alias: ' gh ', accountName: ' me@gh ', secretKey: 'jbsw y3dp' };

  it.each([
    [{}, true],
    [{ alias: '  ' }, false],
    [{ accountName: '' }, false],
    [{ secretKey: ' ' }, false],
    [{ secretKey: '', password: 'pw' }, true],
  ])('with %o it can be submitted: %s', (change, expected) => expect(canSubmitManual({ ...form, ...change })).toBe(expected));

  it('sends a code-only account through the one-time-password command', () => {
    expect(manualAddCall(form)).toEqual({
      command: 'mfa_add_account',
      args: { request: { alias: 'gh', issuer: null, account_name: 'me@gh', secret_key: 'JBSWY3DP' } },
    });
  });

  it.each([
    [{ password: ' pw ' }, 'pw', null],
    [{ url: 'https://gh.example' }, null, 'https://gh.example'],
  ])('sends %o as a vault account with the secret as the payload code', (change, password, url) => {
    const { command, args } = manualAddCall({ ...form, issuer: ' GitHub ', uriMatchType: 2, ...change });
    expect(command).toBe('vault_add_account');
    expect(args.request).toEqual({
      alias: 'gh',
      issuer: 'GitHub',
      account_name: 'me@gh',
      cipher_type: 1,
      username: null,
      url,
      uri_match_type: 2,
      reprompt: 0,
      is_favorite: false,
      payload: { password, totp_secret: 'JBSWY3DP', notes: null, custom_fields: [], password_history: [] },
    });
  });

  it('sends no payload code when the secret is blank', () => {
    const { args } = manualAddCall({ ...form, secretKey: '  ', password: 'pw' });
    expect((args.request as { payload: { totp_secret: unknown } }).payload.totp_secret).toBeNull();
  });
});

describe('generator preferences', () => {
  it.each([
    ['24', 24],
    ['8', 8],
    ['64', 64],
    ['7', 16],
    ['65', 16],
    ['20px', 20],
    ['x20', 16],
    [null, 16],
  ])('stored length %j reads as %i', (value, length) => expect(storedLength(value, 16)).toBe(length));

  it.each([
    ['false', true, false],
    ['true', false, true],
    ['0', false, true],
    [null, true, true],
    [null, false, false],
  ])('stored switch %j (start %s) reads as %s', (value, fallback, on) => expect(storedSwitch(value, fallback)).toBe(on));
});
