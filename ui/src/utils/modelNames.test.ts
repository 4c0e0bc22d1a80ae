// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { isEmbeddingModelName, isShorthandModelName } from './modelNames';

describe('model names', () => {
  it.each([
    ['nomic-embed-text', true, false],
    ['BGE-M3', true, false],
    ['tavrelo_qwen:0.5b', false, true],
    ['llama3.2:3b', false, false],
  ])('%s: embedding %s, shorthand %s', (name, embedding, shorthand) => {
    expect(isEmbeddingModelName(name)).toBe(embedding);
    expect(isShorthandModelName(name)).toBe(shorthand);
  });
});
