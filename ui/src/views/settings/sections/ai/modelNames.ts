import { isEmbeddingModelName, isShorthandModelName } from '../../../../utils/modelNames';
import type { ModelEntry } from '../../types';

export { isEmbeddingModelName, isShorthandModelName };

// The narrower embedding test of the model choice card and of a finished download: names that
// only share a family word with an embedding model (a "nomic" chat model) stay conversation models.
const CARD_EMBEDDING_MARKERS = ['embed', 'bge', 'minilm', 'e5-', 'bert'];

export function isCardEmbeddingName(name: string): boolean {
  const lower = name.toLowerCase();
  return CARD_EMBEDDING_MARKERS.some((marker) => lower.includes(marker));
}

export const modelNames = (models: readonly ModelEntry[]): string[] =>
  models.map((model) => model.name).filter((name): name is string => typeof name === 'string');

const bothShorthand = (a: string, b: string) => a.includes('tavrelo-qwen') && b.includes('tavrelo-qwen');

// Whether a catalogue row or a downloaded tag is among the installed models.
export function isTagInstalled(tag: string, installed: readonly string[]): boolean {
  const wanted = tag.toLowerCase();
  return installed.some((name) => {
    const have = name.trim().toLowerCase();
    return have === wanted || have.startsWith(`${wanted}:`) || bothShorthand(have, wanted);
  });
}

const normalised = (name: string) => name.trim().toLowerCase().replace(/:latest$/, '');

// Cloud models run at the vendor and never appear in the local list, so they always count.
function isCloudModel(model: string): boolean {
  return model.includes('-cloud') || model.startsWith('cloud:') || model === 'gemma4:31b-cloud';
}

// Whether a typed model can be used with what is installed: no warning while there is nothing to
// compare with.
export function isModelAvailable(typed: string, installed: readonly string[]): boolean {
  const model = normalised(typed);
  if (model === '' || isCloudModel(model) || installed.length === 0) return true;
  return installed.some((raw) => {
    const name = normalised(raw);
    return (
      raw === typed ||
      name === model ||
      name.startsWith(`${model}:`) ||
      model.startsWith(`${name}:`) ||
      bothShorthand(name, model)
    );
  });
}

// Whether the chosen shorthand model is installed: any version of the program's own model stands
// in for the default one.
export function isShorthandChoiceInstalled(chosen: string, defaultModel: string, installed: readonly string[]): boolean {
  if (chosen === '' || chosen === defaultModel || isShorthandModelName(chosen)) {
    return installed.some(isShorthandModelName);
  }
  return installed.some((name) => name === chosen || name.startsWith(`${chosen}:`) || chosen.startsWith(`${name}:`));
}

// The fields filled from the installed models when nothing is stored: the first chat model and
// the first embedding model, never the shorthand model.
export function proposedModels(installed: readonly string[]): { text_model?: string; embed_model?: string } {
  const candidates = installed.filter((name) => !isShorthandModelName(name));
  return {
    text_model: candidates.find((name) => !isEmbeddingModelName(name)),
    embed_model: candidates.find(isEmbeddingModelName),
  };
}
