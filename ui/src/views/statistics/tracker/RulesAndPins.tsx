import { useState, type FormEvent } from 'react';
import { Button } from '../../../components/Button';
import { contextKindLabel, RULE_CHOICES, ruleLine } from './trackerFigures';
import type { NotificationRule, PinnedContext } from './trackerTypes';
import type { Loaded } from './useTrackerData';

export function PinnedContexts({ pins, onUnpin }: { pins: Loaded<PinnedContext[]>; onUnpin: (pin: PinnedContext) => void }) {
  return (
    <div className="activity-card activity-pins">
      <h3 className="activity-card-title">Pinned contexts</h3>
      {pins.kind === 'error' && <p className="activity-error">{pins.message}</p>}
      {pins.kind === 'loaded' && pins.value.length === 0 && <p className="activity-empty">Nothing pinned yet.</p>}
      {pins.kind === 'loaded' && pins.value.length > 0 && (
        <ul className="activity-plain-list">
          {pins.value.map((pin) => (
            <li key={pin.id} className="activity-pin-row">
              <span className={`activity-kind activity-kind-${pin.kind}`}>{contextKindLabel(pin.kind)}</span>
              <span className="activity-context-label">{pin.label}</span>
              <Button size="sm" variant="ghost" onClick={() => onUnpin(pin)} aria-label={`Unpin ${pin.label}`}>
                Unpin
              </Button>
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}

interface NotificationRulesProps {
  rules: Loaded<NotificationRule[]>;
  onAdd: (ruleType: string, threshold: number) => void;
  onDelete: (rule: NotificationRule) => void;
}

export function NotificationRules({ rules, onAdd, onDelete }: NotificationRulesProps) {
  const [ruleType, setRuleType] = useState(RULE_CHOICES[0]?.type ?? '');
  const [threshold, setThreshold] = useState('50');
  const value = Number(threshold);
  const valid = Number.isInteger(value) && value >= 0 && value <= 4294967295;
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (valid) onAdd(ruleType, value);
  };
  return (
    <div className="activity-card activity-rules">
      <h3 className="activity-card-title">Notification rules</h3>
      {rules.kind === 'error' && <p className="activity-error">{rules.message}</p>}
      {rules.kind === 'loaded' && rules.value.length === 0 && <p className="activity-empty">No rules yet.</p>}
      {rules.kind === 'loaded' && rules.value.length > 0 && (
        <ul className="activity-plain-list">
          {rules.value.map((rule) => (
            <li key={rule.id} className="activity-rule-row" data-rule-type={rule.ruleType}>
              <span>{ruleLine(rule.ruleType, rule.threshold)}</span>
              <Button size="sm" variant="danger-ghost" onClick={() => onDelete(rule)} aria-label="Delete rule">
                Delete
              </Button>
            </li>
          ))}
        </ul>
      )}
      <form className="activity-rule-form" onSubmit={submit}>
        <select aria-label="Rule" value={ruleType} onChange={(event) => setRuleType(event.target.value)}>
          {RULE_CHOICES.map((choice) => (
            <option key={choice.type} value={choice.type}>
              {choice.label}
            </option>
          ))}
        </select>
        <input
          aria-label="Threshold"
          type="number"
          min={0}
          value={threshold}
          onChange={(event) => setThreshold(event.target.value)}
        />
        <Button size="sm" type="submit" disabled={!valid}>
          Add rule
        </Button>
      </form>
    </div>
  );
}
