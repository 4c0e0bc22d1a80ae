import { useState, type KeyboardEvent, type MouseEvent } from 'react';
import { invoke } from '../../bridge';
import { Button } from '../../components/Button';
import { ModalDialog } from '../../components/ModalDialog';
import type { Translator } from '../../i18n';
import { playSound } from '../../services/sound';
import type { ShowToast } from '../../services/toast';
import type { Group } from './types';

interface GroupFormProps {
  group: Group | null;
  t: Translator;
  showToast: ShowToast;
  onClose: () => void;
  onSaved: () => void;
}

// The fields are sent as typed; only a name that is blank once trimmed is refused.
function saveGroup(group: Group | null, name: string, description: string, syncEnabled: boolean) {
  if (group === null) return invoke('add_group_cmd', { name, description, syncEnabled });
  const changed = { ...group, name, description, sync_enabled: syncEnabled, modified_at: new Date().toISOString() };
  return invoke('update_group_cmd', { group: changed });
}

export function GroupForm({ group, t, showToast, onClose, onSaved }: GroupFormProps) {
  const [name, setName] = useState(group?.name ?? '');
  const [description, setDescription] = useState(group?.description ?? '');
  const [syncEnabled, setSyncEnabled] = useState(group?.sync_enabled ?? false);
  const [saving, setSaving] = useState(false);
  const editing = group !== null;

  const submit = async () => {
    if (saving) return;
    if (name.trim() === '') {
      showToast(t('groupNameRequired'), 'error');
      return;
    }
    setSaving(true);
    try {
      await saveGroup(group, name, description, syncEnabled);
      playSound('confirmation_001.ogg');
      onClose();
      onSaved();
      showToast(editing ? 'Group updated' : 'Group created');
    } catch (error) {
      showToast(error, 'error');
      setSaving(false);
    }
  };
  const saveOnEnter = (event: KeyboardEvent) => {
    if (event.key !== 'Enter') return;
    event.preventDefault();
    void submit();
  };
  const close = () => {
    playSound('close_001.ogg');
    onClose();
  };
  // The group form closes as soon as the backdrop is pressed.
  const dismissFromBackdrop = (event: MouseEvent) => {
    if (event.target !== event.currentTarget) return;
    playSound('back_001.ogg');
    onClose();
  };

  return (
    <ModalDialog
      title={editing ? t('editGroup') : t('createGroup')}
      className="group-form"
      closeLabel={t('close')}
      onClose={close}
      backdropHandlers={{ onMouseDown: dismissFromBackdrop }}
    >
      <div className="modal-body">
        <label className="form-field">
          <span className="input-label">Group Name</span>
          <input
            type="text"
            autoFocus
            value={name}
            placeholder={t('groupNamePlaceholder')}
            onChange={(event) => setName(event.target.value)}
            onKeyDown={saveOnEnter}
          />
        </label>
        <label className="form-field">
          <span className="input-label">Description</span>
          <input
            type="text"
            value={description}
            placeholder={t('optionalDescription')}
            onChange={(event) => setDescription(event.target.value)}
            onKeyDown={saveOnEnter}
          />
        </label>
        <label className="form-check">
          <input type="checkbox" checked={syncEnabled} onChange={(event) => setSyncEnabled(event.target.checked)} />
          <span>
            <span className="form-check-title">Enable P2P Sync</span>
            <span className="form-check-note">Automatically sync this group with trusted devices on your local network.</span>
          </span>
        </label>
      </div>
      <div className="modal-footer">
        <Button variant="secondary" soundEffect="close_001.ogg" onClick={onClose}>
          Cancel
        </Button>
        <Button variant="primary" soundEffect="" loading={saving} onClick={() => void submit()}>
          {editing ? 'Save' : 'Create Group'}
        </Button>
      </div>
    </ModalDialog>
  );
}
