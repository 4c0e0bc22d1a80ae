// @vitest-environment node
import { describe, expect, it, vi } from 'vitest';
import { classifyAiError, reportError, sanitizeErrorMessage } from './apiError';

describe('classifyAiError', () => {
  it.each([
    ['HTTP 429 from the server', 'quota_exceeded', true, 'AI Quota / Limit Exceeded'],
    ['Rate limit reached', 'rate_limit', true, 'AI Quota / Limit Exceeded'],
    ['RESOURCE_EXHAUSTED', 'quota_exceeded', true, 'AI Quota / Limit Exceeded'],
    ['Connection Refused (os error 111)', 'network_unavailable', false, 'AI Service Unavailable'],
    ['NotInstalled', 'network_unavailable', false, 'AI Service Unavailable'],
    ['model "x" not found', 'network_unavailable', false, 'AI Model Error'],
    ['timeout after 5000 ms', 'network_unavailable', false, 'AI Model Error'],
    ['something odd', 'unknown', false, 'AI Request Failed'],
  ])('classifies %j', (message, type, isLimitError, userTitle) => {
    expect(classifyAiError(new Error(message))).toMatchObject({ type, isLimitError, userTitle, rawMessage: message });
  });

  it('reads the raw text of texts, records and other values', () => {
    expect(classifyAiError('quota').rawMessage).toBe('quota');
    expect(classifyAiError({ code: 503 }).rawMessage).toBe('{"code":503}');
    expect(classifyAiError(undefined).rawMessage).toBe('');
  });

  it('uses the sanitized message for unknown errors', () => {
    expect(classifyAiError(new Error('bad /home/me/file.txt here')).userMessage).toBe('bad <path> here');
  });
});

describe('sanitizeErrorMessage', () => {
  it.each([
    ['a drive path up to a comma', new Error('cannot open C:\\Users\\me\\a.txt, then stop'), 'cannot open <path>, then stop'],
    ['a Unix path up to a semicolon', 'read /etc/x;rest', 'read <path>;rest'],
    ['a lower-case drive letter', 'at d:\\x y', 'at <path> y'],
    ['a non-error value', 42, 'An unexpected error occurred.'],
    ['an empty message', new Error(''), 'An unexpected error occurred.'],
  ])('handles %s', (_, error, expected) => {
    expect(sanitizeErrorMessage(error)).toBe(expected);
  });

  it('cuts a long message to 200 characters and an ellipsis', () => {
    const result = sanitizeErrorMessage('x'.repeat(250));
    expect(result).toBe(`${'x'.repeat(200)}…`);
  });
});

describe('reportError', () => {
  it('shows the context and the limit message for limit errors, the sanitized text otherwise', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const showToast = vi.fn();
    reportError(new Error('429'), showToast, 'Generate');
    expect(showToast).toHaveBeenLastCalledWith(expect.stringMatching(/^Generate: ⚠️ AI Quota \/ Limit Exceeded/), 'error');
    reportError('broke at /tmp/a', showToast);
    expect(showToast).toHaveBeenLastCalledWith('Operation failed: broke at <path>', 'error');
  });
});
