import { useState } from 'react';
import { DEFAULT_PROJECT_COLOR, DEFAULT_PROJECT_ICON, PROJECT_COLORS, PROJECT_ICONS } from './taskPresentation';
import type { TodoProject } from './taskTypes';

export interface ProjectFields {
  name: string;
  description: string;
  icon: string;
  color: string;
}

interface ProjectFormProps {
  editing: TodoProject | null;
  onCancel: () => void;
  onSubmit: (fields: ProjectFields) => void;
}

export function ProjectForm({ editing, onCancel, onSubmit }: ProjectFormProps) {
  const [fields, setFields] = useState<ProjectFields>({
    name: editing?.name ?? '',
    description: editing?.description ?? '',
    icon: editing?.icon ?? '',
    color: editing?.color ?? '',
  });
  const set = (change: Partial<ProjectFields>) => setFields((current) => ({ ...current, ...change }));

  return (
    <div className="tasks-modal-backdrop" onClick={onCancel}>
      <form
        className="tasks-project-form"
        onClick={(event) => event.stopPropagation()}
        onSubmit={(event) => {
          event.preventDefault();
          if (fields.name.trim()) onSubmit({ ...fields, name: fields.name.trim() });
        }}
      >
        <h3>{editing ? 'Edit Project' : 'Create Project'}</h3>
        <label className="tasks-drawer-field">
          <span>Project Name *</span>
          <input required value={fields.name} onChange={(event) => set({ name: event.target.value })} />
        </label>
        <label className="tasks-drawer-field">
          <span>Description</span>
          <textarea rows={2} value={fields.description} onChange={(event) => set({ description: event.target.value })} />
        </label>
        <div className="tasks-drawer-field">
          <span>Icon</span>
          <div className="tasks-icon-grid">
            {PROJECT_ICONS.map((icon) => (
              <button type="button" key={icon} aria-pressed={fields.icon === icon} onClick={() => set({ icon })}>
                {icon}
              </button>
            ))}
          </div>
        </div>
        <div className="tasks-drawer-field">
          <span>Color</span>
          <div className="tasks-color-grid">
            {PROJECT_COLORS.map((color) => (
              <button
                type="button"
                key={color}
                aria-label={color}
                aria-pressed={fields.color === color}
                style={{ background: color }}
                onClick={() => set({ color })}
              />
            ))}
          </div>
        </div>
        <div className="tasks-form-buttons">
          <button type="button" onClick={onCancel}>
            Cancel
          </button>
          <button type="submit" className="primary" disabled={!fields.name.trim()}>
            {editing ? 'Save Changes' : 'Create Project'}
          </button>
        </div>
      </form>
    </div>
  );
}

export const projectIcon = (project: TodoProject) => project.icon || DEFAULT_PROJECT_ICON;
export const projectColor = (project: TodoProject) => project.color || DEFAULT_PROJECT_COLOR;
