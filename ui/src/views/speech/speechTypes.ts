// The records the speech page receives from the program.

export interface SpeechHistoryRow {
  id: number;
  entry_type: string;
  transcription_text: string;
  result_text: string;
  duration_ms: number;
  word_count: number;
  wpm: number;
  category: string;
  target_lang: string | null;
  timestamp: number;
  saved: boolean;
}

export interface PaginatedSpeechHistory {
  entries: SpeechHistoryRow[];
  total: number;
  page: number;
  limit: number;
  has_more: boolean;
}

export interface DictionaryEntry {
  id: number;
  word: string;
  replacement: string;
  is_auto: boolean;
  confidence: number;
  original_heard: string | null;
  hit_count: number;
  created_at: number;
}

export interface VoiceProfile {
  id: string;
  name: string;
  is_preset: boolean;
  gender: string;
  description: string;
  sample_audio_path: string | null;
  created_at: number;
  tags: string[];
}

export interface CategoryStat {
  category: string;
  count: number;
  word_count: number;
  percentage: number;
}

export interface PersonalizationReport {
  overall_percentage: number;
  is_enabled: boolean;
  total_learning_points: number;
  category_breakdown: CategoryStat[];
}

export interface TranscribeResult {
  transcription: string;
  final_text: string;
  word_count: number;
  wpm: number;
  duration_ms: number;
  category: string;
  action: string;
}
