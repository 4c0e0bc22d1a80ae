import { useState, type FormEvent } from 'react';
import { invoke } from '../../bridge';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import { useToast } from '../../services/toast';
import { QUICK_GENERATOR_REQUEST } from './generatorOptions';
import { canSubmitManual, EMPTY_MANUAL_FORM, manualAddCall, type ManualForm } from './manualAccount';

const MATCH_RULES = [
  [0, 'Base Domain (example.com)'],
  [1, 'Full Host (login.example.com)'],
  [2, 'Exact URL'],
  [3, 'Never'],
] as const;

export function ManualAccountForm({ t, onAdded }: { t: Translator; onAdded: () => void }) {
  const { showToast } = useToast();
  const [form, setForm] = useState<ManualForm>(EMPTY_MANUAL_FORM);
  const [showPassword, setShowPassword] = useState(false);
  const set = <K extends keyof ManualForm>(key: K) => (value: ManualForm[K]) => setForm((current) => ({ ...current, [key]: value }));

  const generate = async () => {
    try {
      const password = await invoke<string>('vault_generate_password', { options: QUICK_GENERATOR_REQUEST });
      set('password')(password);
      setShowPassword(true);
      playSound('click_001.ogg');
    } catch (error) {
      console.error('Failed to generate password:', error);
    }
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (!canSubmitManual(form)) return;
    const { command, args } = manualAddCall(form);
    try {
      await invoke(command, args);
      playSound('confirmation_001.ogg');
      showToast(t('toastAccountAdded'), 'success');
      setForm(EMPTY_MANUAL_FORM);
      onAdded();
    } catch (error) {
      showToast(error, 'error');
    }
  };

  const field = (label: string, key: 'alias' | 'issuer' | 'accountName' | 'username' | 'url', placeholder: string) => (
    <label className="mfa-field">
      <span className="mfa-field-label">{label}</span>
      <input className="mfa-input" placeholder={placeholder} value={form[key]} onChange={(e) => set(key)(e.target.value)} />
    </label>
  );

  return (
    <form className="mfa-form" onSubmit={submit}>
      {field(t('mfaAlias'), 'alias', 'github')}
      {field(t('mfaIssuer'), 'issuer', 'GitHub')}
      {field(t('mfaAccountName'), 'accountName', 'user@example.com')}
      {field('Username', 'username', 'octocat')}
      <label className="mfa-field">
        <span className="mfa-field-label">Password</span>
        <span className="mfa-password-row">
          <input
            className="mfa-input"
            type={showPassword ? 'text' : 'password'}
            placeholder="••••••••"
            value={form.password}
            onChange={(e) => set('password')(e.target.value)}
          />
          <button
            type="button"
            className="mfa-card-button"
            title={showPassword ? 'Hide password' : 'Show password'}
            onClick={() => setShowPassword(!showPassword)}
          >
            {showPassword ? '👁️' : '🙈'}
          </button>
          <button type="button" className="btn btn-secondary btn-sm" title="Generate strong password" onClick={generate}>
            ⚡ Gen
          </button>
        </span>
      </label>
      {field('Website / App URL', 'url', 'https://github.com/login')}
      <label className="mfa-field">
        <span className="mfa-field-label">URI Match Rule</span>
        <select className="mfa-input" value={form.uriMatchType} onChange={(e) => set('uriMatchType')(Number(e.target.value))}>
          {MATCH_RULES.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
      </label>
      <label className="mfa-field">
        <span className="mfa-field-label">{t('mfaSecretKey')}</span>
        <input
          className="mfa-input"
          type="password"
          placeholder="JBSWY3DPEHPK3PXP"
          value={form.secretKey}
          onChange={(e) => set('secretKey')(e.target.value)}
        />
      </label>
      <button type="submit" className="btn btn-primary" disabled={!canSubmitManual(form)}>
        ➕ {t('mfaImport')}
      </button>
    </form>
  );
}
