import { useState } from 'react';
import { useToast } from '../../../services/toast';
import { playSound } from '../../../services/sound';
import { text, type Payload } from './actionProposal';
import { actionButtonLabel, confirmationFor, domainIcon, runAction, telegramText } from './actionRun';
import { ConfirmAction } from './ConfirmAction';
import { isAssistantSetting, resolveSettingWrite, settingRefusal } from './settingsAction';
import { clipboardSnippetDraft, saveSnippetDraft } from './snippetSave';
import { runButtonText, useCardRun } from './useCardRun';

export function ActionCard({ data, confirmReuse }: { data: Payload; confirmReuse: (message: string) => Promise<boolean> }) {
  const { showToast } = useToast();
  const domain = text(data, 'domain') ?? '';
  const title = text(data, 'title') ?? 'Proposed action';
  const description = text(data, 'description') ?? '';
  const payload: Payload = data.payload && typeof data.payload === 'object' && !Array.isArray(data.payload)
    ? (data.payload as Payload)
    : {};
  const action = text(payload, 'action_name') ?? 'default';
  const setting = domain === 'settings' ? resolveSettingWrite(payload) : null;
  const confirmation = confirmationFor(domain, action, payload);
  const { state, result, error, run } = useCardRun();
  const [asking, setAsking] = useState(false);
  const [code, setCode] = useState<string | null>(null);

  const execute = () =>
    run(async () => {
      const outcome = await runAction(domain, action, payload);
      if (outcome.code) setCode(outcome.code);
      playSound('confirmation_001.ogg');
      return outcome.message;
    }).finally(() => setAsking(false));

  const onApply = () => {
    if (state !== 'idle') return;
    if (confirmation) setAsking(true);
    else void execute();
  };

  const saveClipboard = () =>
    run(async () => {
      const uuid = await saveSnippetDraft(clipboardSnippetDraft(text(data, 'title'), payload), undefined, confirmReuse);
      if (uuid === null) return null;
      showToast('✅ Snippet saved!', 'success');
      return '✅ Snippet saved!';
    });

  return (
    <div className={`companion-card companion-card-${domain || 'action'}`}>
      <div className="companion-card-head">
        <span className="companion-card-icon">{domainIcon(domain)}</span>
        <span className="companion-card-title">{title}</span>
        {domain && <span className="companion-card-badge">{domain}</span>}
      </div>
      {description && <p className="companion-card-description">{description}</p>}
      {domain === 'clipboard' && <pre className="companion-card-preview">{text(payload, 'content') ?? ''}</pre>}
      {setting && (
        <div className="companion-card-setting">
          <code>{setting.key}</code> = <code>{setting.value}</code>
          {!isAssistantSetting(setting.key) && <div className="companion-card-error">{settingRefusal(setting.key)}</div>}
        </div>
      )}
      {asking && confirmation && (
        <ConfirmAction
          message={confirmation}
          detail={domain === 'telegram' ? telegramText(payload) : undefined}
          working={state === 'running'}
          onCancel={() => setAsking(false)}
          onProceed={() => void execute()}
        />
      )}
      {code && (
        <div className="companion-card-result">
          Active TOTP Code: <strong>{code}</strong>
        </div>
      )}
      {result && !code && <div className="companion-card-result">✓ {result}</div>}
      {error && <div className="companion-card-error">Action failed: {error}</div>}
      <div className="companion-card-actions">
        {domain === 'clipboard' && (
          <button type="button" className="btn btn-secondary btn-sm" disabled={state !== 'idle'} onClick={() => void saveClipboard()}>
            💾 Save as Snippet
          </button>
        )}
        <button type="button" className="btn btn-primary btn-sm" disabled={state !== 'idle'} onClick={onApply}>
          {runButtonText(state, actionButtonLabel(domain, title))}
        </button>
      </div>
    </div>
  );
}
