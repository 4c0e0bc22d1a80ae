// The recommended models the page offers for one-click download.

// The model server accepts hub references under this host; the program's own shorthand model
// lives there.
export const MODEL_HUB_PREFIX = 'hf.co';
export const DEFAULT_SHORTHAND_MODEL = `${MODEL_HUB_PREFIX}/quorvintalmeshadex/tavrelo-qwen-1.5b-gguf`;
export const DEFAULT_OLLAMA_URL = 'http://localhost:11434';
export const VENDOR_SITE = 'https://ollama.com';
export const libraryUrl = (tag: string) => `${VENDOR_SITE}/library/${tag}`;

export type ModelCategory = 'embedding' | 'text' | 'shorthand';
export type ModelRole = 'embed_model' | 'text_model' | 'smart_shorthand_model';
export type HardwareTier = 'low' | 'mid' | 'high';

export interface CatalogModel {
  tag: string;
  name: string;
  category: ModelCategory;
  sizeText: string;
  description: string;
  official: boolean;
  recommendedRole: ModelRole;
  source?: 'paper';
  hardwareTier?: HardwareTier;
  family?: string;
  verifiedOnOllama?: boolean;
  quantization?: string;
  libraryUrl?: string;
  alternativeOf?: string;
  isCloud?: boolean;
}

type Row = [tag: string, name: string, sizeText: string, description: string];
type Paper = { tier: HardwareTier; family: string; quantization: string; alternativeOf?: string };

function row(category: ModelCategory, [tag, name, sizeText, description]: Row, paper?: Paper, official = false): CatalogModel {
  const recommendedRole: ModelRole =
    category === 'embedding' ? 'embed_model' : category === 'text' ? 'text_model' : 'smart_shorthand_model';
  const model: CatalogModel = { tag, name, category, sizeText, description, official, recommendedRole };
  if (!paper) return model;
  return {
    ...model,
    source: 'paper',
    hardwareTier: paper.tier,
    family: paper.family,
    verifiedOnOllama: true,
    quantization: paper.quantization,
    libraryUrl: libraryUrl(tag),
    ...(paper.alternativeOf && { alternativeOf: paper.alternativeOf }),
  };
}

const embedding = (values: Row, paper?: Paper, official?: boolean) => row('embedding', values, paper, official);
const text = (values: Row, paper?: Paper) => row('text', values, paper);

export const MODEL_CATALOG: readonly CatalogModel[] = [
  embedding(
    [
      'nomic-embed-text',
      'Nomic Embed Text (Default)',
      '274 MB',
      'Model embedding resmi Tavrelo untuk Semantic VozuVivavi berkecepatan tinggi.',
    ],
    { tier: 'low', family: 'Nomic', quantization: 'F16' },
    true,
  ),
  embedding(['nomic-embed-text:v1.5', 'Nomic Embed Text v1.5 (Konteks 8K)', '274 MB', 'Versi 1.5 dengan jendela konteks hingga 8K token.']),
  embedding(['snowflake-arctic-embed:22m', 'Snowflake Arctic Embed XS', '46 MB', 'Embedding paling kecil untuk perangkat sangat hemat.']),
  embedding(['snowflake-arctic-embed:33m', 'Snowflake Arctic Embed S', '67 MB', 'Embedding kecil dengan kualitas pencarian yang baik.']),
  embedding(['snowflake-arctic-embed:137m', 'Snowflake Arctic Embed M', '274 MB', 'Keseimbangan antara ukuran dan ketepatan pencarian.']),
  embedding(['snowflake-arctic-embed:335m', 'Snowflake Arctic Embed L', '669 MB', 'Embedding besar untuk ketepatan pencarian tertinggi.']),
  embedding(['bge-m3', 'BGE-M3 (Multilingual)', '1.2 GB', 'Embedding multibahasa yang kuat untuk teks Indonesia dan Inggris.']),
  embedding(
    ['mxbai-embed-large', 'MXBAI Embed Large v1', '670 MB', 'Embedding besar dengan hasil pencarian yang sangat akurat.'],
    { tier: 'low', family: 'MXBAI', quantization: 'F16' },
  ),
  embedding(['qwen3-embedding:0.6b', 'Qwen3 Embedding 0.6B', '639 MB', 'Embedding Qwen3 ringan untuk banyak bahasa.']),
  embedding(['qwen3-embedding:4b', 'Qwen3 Embedding 4B', '2.5 GB', 'Embedding Qwen3 menengah dengan pemahaman makna lebih dalam.']),
  embedding(['qwen3-embedding:8b', 'Qwen3 Embedding 8B', '4.7 GB', 'Embedding Qwen3 terbesar untuk komputer bertenaga.']),
  embedding(
    ['all-minilm', 'All-MiniLM L6 (Ultra Ringan)', '46 MB', 'Embedding sangat ringan untuk komputer dengan RAM terbatas.'],
    { tier: 'low', family: 'MiniLM', quantization: 'F16' },
  ),
  {
    ...text([
      'gemma4:31b-cloud',
      'Gemma 4 31B (Cloud Hybrid - Default)',
      '< 1 KB',
      'Model cloud resmi Tavrelo: respons instan tanpa membebani RAM / CPU lokal.',
    ]),
    official: true,
    isCloud: true,
  },
  text(['llama3.2:3b', 'Llama 3.2 3B (Offline AI)', '2.0 GB', 'Model percakapan serbaguna yang berjalan sepenuhnya offline.']),
  text(['qwen2.5:1.5b', 'Qwen 2.5 1.5B (Offline Hemat RAM)', '1.0 GB', 'Model percakapan kecil untuk komputer dengan RAM terbatas.']),
  text(['phi3:mini', 'Phi-3 Mini 3.8B (Advanced Reasoning)', '2.2 GB', 'Model kecil dengan kemampuan penalaran yang baik.']),
  text(
    ['smollm2:360m', 'SmolLM2 360M (Ultra-Light)', '258 MB', 'Model teks super ringan untuk tugas singkat.'],
    { tier: 'low', family: 'SmolLM', quantization: 'Q4_0' },
  ),
  text(
    ['qwen2.5:3b', 'Qwen 2.5 3B (Low-Tier Alternative)', '1.9 GB', 'Pengganti SmolLM3-3B yang tersedia di Ollama.'],
    { tier: 'low', family: 'Qwen', quantization: 'Q4_K_M', alternativeOf: 'SmolLM3-3B' },
  ),
  text(
    ['qwen2.5-coder:3b', 'Qwen 2.5 Coder 3B (Coding - Low)', '1.9 GB', 'Asisten kode ringan untuk komputer biasa.'],
    { tier: 'low', family: 'Qwen Coder', quantization: 'Q4_K_M' },
  ),
  text(
    ['qwen2.5-coder:7b', 'Qwen 2.5 Coder 7B (Coding - Mid)', '4.7 GB', 'Asisten kode menengah dengan hasil yang andal.'],
    { tier: 'mid', family: 'Qwen Coder', quantization: 'Q4_K_M' },
  ),
  text(
    ['deepseek-coder-v2:16b', 'DeepSeek Coder V2 Lite (MoE 16B)', '8.9 GB', 'Model kode MoE yang cepat untuk GPU menengah.'],
    { tier: 'mid', family: 'DeepSeek', quantization: 'Q4_0' },
  ),
  text(
    ['qwen2.5-coder:14b', 'Qwen 2.5 Coder 14B (HumanEval 89.6%)', '9.0 GB', 'Model kode kuat dengan skor HumanEval tinggi.'],
    { tier: 'mid', family: 'Qwen Coder', quantization: 'Q4_0' },
  ),
  text(
    ['deepseek-r1:14b', 'DeepSeek R1 Distill Qwen 14B (Reasoning)', '9.0 GB', 'Model penalaran langkah demi langkah.'],
    { tier: 'mid', family: 'DeepSeek', quantization: 'Q4_0' },
  ),
  text(
    ['qwen2.5:32b', 'Qwen 2.5 32B (High-Tier Chat)', '19.5 GB', 'Model percakapan besar untuk workstation.'],
    { tier: 'high', family: 'Qwen', quantization: 'Q4_0' },
  ),
  text(
    ['qwen2.5-coder:32b', 'Qwen 2.5 Coder 32B (GPT-4o tier)', '19.5 GB', 'Model kode kelas atas untuk GPU besar.'],
    { tier: 'high', family: 'Qwen Coder', quantization: 'Q4_0' },
  ),
  text(
    ['deepseek-r1:32b', 'DeepSeek R1 Distill Qwen 32B (Frontier Reasoning)', '19.5 GB', 'Model penalaran terdepan untuk GPU besar.'],
    { tier: 'high', family: 'DeepSeek', quantization: 'Q4_0' },
  ),
  text(
    ['llama3.3:70b', 'Llama 3.3 70B (Frontier Open-Weights)', '42.5 GB', 'Model terbuka terbesar untuk workstation kelas atas.'],
    { tier: 'high', family: 'Llama', quantization: 'Q4_0' },
  ),
  {
    ...row('shorthand', [
      DEFAULT_SHORTHAND_MODEL,
      'Tavrelo Qwen 1.5B (Fine-Tuned Indonesia)',
      '941 MB',
      'Model singkatan Tavrelo yang dilatih khusus untuk bahasa Indonesia.',
    ]),
    official: true,
  },
];

export interface CatalogTab {
  id: string;
  label: string;
  includes: (model: CatalogModel) => boolean;
}

export const CATALOG_TABS: readonly CatalogTab[] = [
  { id: 'embedding', label: 'Embedding', includes: (model) => model.category === 'embedding' },
  { id: 'text', label: 'Text Generation', includes: (model) => model.category === 'text' },
  {
    id: 'paper',
    label: 'Rekomendasi Paper',
    includes: (model) => model.source === 'paper' && model.category !== 'shorthand',
  },
  { id: 'shorthand', label: 'Smart Shorthand', includes: (model) => model.category === 'shorthand' },
];

export const TIER_PILLS: Readonly<Record<HardwareTier, { label: string; tooltip: string }>> = {
  low: { label: 'Ringan <8GB', tooltip: 'Cocok untuk CPU/iGPU atau VRAM < 8GB' },
  mid: { label: 'Sedang 8-16GB', tooltip: 'Cocok untuk GPU 8-16GB VRAM' },
  high: { label: 'Kuat 24GB+', tooltip: 'Cocok untuk GPU 24GB+ / workstation' },
};

// The "Rekomendasi Paper" tiles.
export function paperSummary(catalog: readonly CatalogModel[] = MODEL_CATALOG) {
  const paper = catalog.filter((model) => model.source === 'paper');
  return {
    total: paper.length,
    verified: paper.filter((model) => model.verifiedOnOllama).length,
    text: paper.filter((model) => model.category === 'text').length,
    embed: paper.filter((model) => model.category === 'embedding').length,
  };
}
