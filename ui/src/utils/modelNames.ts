// Model names the companion chat leaves out of its model list.

const EMBEDDING_MARKERS = ['embed', 'nomic', 'qn3', 'e5', 'bge', 'gte', 'cohere', 'jina', 'mxbai', 'sentence'];

export function isEmbeddingModelName(name: string): boolean {
  const lower = name.toLowerCase();
  return EMBEDDING_MARKERS.some((marker) => lower.includes(marker));
}

export function isShorthandModelName(name: string): boolean {
  const lower = name.toLowerCase();
  return lower.includes('tavrelo-qwen') || lower.includes('tavrelo_qwen');
}
