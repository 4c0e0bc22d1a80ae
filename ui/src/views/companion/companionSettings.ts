import { invoke } from '../../bridge';
import type { ReferenceDocument } from './referenceDocuments';
import { parseReferenceDocuments } from './referenceDocuments';

// The companion's settings as the page edits them, kept as the preference texts.

export interface CompanionSettings {
  systemInstruction: string;
  temperature: string;
  topP: string;
  memoryLimit: string;
  retentionDays: string;
  maskSensitive: boolean;
  documents: ReferenceDocument[];
}

export const RETENTION_CHOICES = [
  { value: '1', label: '1 Day' },
  { value: '7', label: '1 Week' },
  { value: '30', label: '1 Month' },
  { value: '365', label: '1 Year' },
];

async function read(key: string): Promise<string | null> {
  const value = await invoke<unknown>('get_preference', { key });
  return typeof value === 'string' ? value : null;
}

export async function loadCompanionSettings(): Promise<CompanionSettings> {
  const [instruction, temperature, chatTemperature, topP, chatTopP, memory, retention, mask, documents] =
    await Promise.all(
      [
        'companion_system_instruction',
        'companion_temperature',
        'ai_chat_temperature',
        'companion_top_p',
        'ai_chat_top_p',
        'companion_memory_limit',
        'companion_retention_days',
        'companion_mask_sensitive_data',
        'companion_ref_documents',
      ].map(read),
    );
  return {
    systemInstruction: instruction ?? '',
    temperature: temperature ?? chatTemperature ?? '',
    topP: topP ?? chatTopP ?? '',
    memoryLimit: memory ?? '10',
    retentionDays: retention ?? '30',
    maskSensitive: mask === null || mask === 'true',
    documents: parseReferenceDocuments(documents ?? '[]'),
  };
}

export const documentsText = (documents: ReferenceDocument[]) => JSON.stringify(documents);

// In the order the companion reads them back.
export async function saveCompanionSettings(settings: CompanionSettings): Promise<void> {
  const mask = settings.maskSensitive ? 'true' : 'false';
  const pairs: [string, string][] = [
    ['companion_system_instruction', settings.systemInstruction],
    ['companion_temperature', settings.temperature],
    ['companion_top_p', settings.topP],
    ['companion_memory_limit', settings.memoryLimit],
    ['companion_retention_days', settings.retentionDays],
    ['companion_mask_sensitive_data', mask],
    ['ai_companion_mask_sensitive', mask],
    ['companion_ref_documents', documentsText(settings.documents)],
  ];
  for (const [key, value] of pairs) await invoke('set_preference', { key, value });
}
