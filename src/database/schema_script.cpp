#include "database/schema.h"

namespace tavrelo::database {

const std::string_view kSchemaScript = R"SQL(
PRAGMA journal_mode=WAL;

CREATE TABLE IF NOT EXISTS groups (
    uuid TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    description TEXT DEFAULT '',
    enabled INTEGER DEFAULT 1,
    created_at TEXT NOT NULL,
    modified_at TEXT NOT NULL,
    is_pinned INTEGER DEFAULT 0,
    sort_order INTEGER DEFAULT 0,
    sync_enabled INTEGER DEFAULT 0,
    logical_clock INTEGER DEFAULT 0,
    is_deleted INTEGER DEFAULT 0
);

CREATE TABLE IF NOT EXISTS snippets (
    uuid TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    keyword TEXT NOT NULL,
    snippet TEXT NOT NULL,
    description TEXT DEFAULT '',
    matching_mode TEXT DEFAULT 'Strict',
    case_sensitivity TEXT DEFAULT 'CaseSensitive',
    group_id TEXT,
    enabled INTEGER DEFAULT 1,
    is_favorite INTEGER DEFAULT 0,
    created_at TEXT NOT NULL,
    modified_at TEXT NOT NULL,
    last_used_at TEXT,
    ai_generated INTEGER DEFAULT 0,
    embedding BLOB,
    image_data TEXT,
    content_type TEXT DEFAULT 'Text',
    logical_clock INTEGER DEFAULT 0,
    is_deleted INTEGER DEFAULT 0,
    FOREIGN KEY (group_id) REFERENCES groups(uuid)
);

CREATE TABLE IF NOT EXISTS preferences (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS companion_chat_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    session_id TEXT NOT NULL,
    role TEXT NOT NULL,
    content TEXT NOT NULL,
    created_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS companion_sessions (
    session_id TEXT PRIMARY KEY,
    title TEXT NOT NULL DEFAULT '',
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL,
    title_updated_at TEXT,
    user_message_count INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS snippet_recommendations (
    cluster_hash TEXT PRIMARY KEY,
    representative_text TEXT NOT NULL,
    occurrence_count INTEGER NOT NULL,
    is_dismissed INTEGER DEFAULT 0,
    created_at TEXT NOT NULL,
    last_seen_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS chat_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    role TEXT NOT NULL,
    content TEXT NOT NULL,
    created_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS usage_events (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    snippet_uuid TEXT NOT NULL,
    snippet_keyword TEXT NOT NULL,
    snippet_name TEXT NOT NULL,
    snippet_char_count INTEGER NOT NULL,
    triggered_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS snippet_audit_log (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    snippet_uuid TEXT NOT NULL,
    snippet_keyword TEXT NOT NULL,
    triggered_at TEXT NOT NULL,
    source_app TEXT,
    expansion_duration_ms INTEGER
);

CREATE TABLE IF NOT EXISTS clipboard_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    content TEXT NOT NULL,
    content_type TEXT DEFAULT 'Text',
    source_app TEXT,
    created_at TEXT NOT NULL,
    embedding BLOB
);

CREATE TABLE IF NOT EXISTS clipboard_entry_tags (
    entry_id INTEGER NOT NULL,
    tag TEXT NOT NULL,
    PRIMARY KEY (entry_id, tag),
    FOREIGN KEY (entry_id) REFERENCES clipboard_history(id) ON DELETE CASCADE
);

CREATE TABLE IF NOT EXISTS clipboard_tag_colors (
    tag TEXT PRIMARY KEY,
    color TEXT NOT NULL DEFAULT '#808080'
);

CREATE TABLE IF NOT EXISTS snippet_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    snippet_uuid TEXT,
    snippet_name TEXT NOT NULL,
    snippet_keyword TEXT,
    expanded_text TEXT NOT NULL,
    content_type TEXT DEFAULT 'Text',
    source_app TEXT,
    created_at TEXT NOT NULL,
    embedding BLOB
);

CREATE TABLE IF NOT EXISTS user_gamification (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    current_xp INTEGER DEFAULT 0,
    current_level INTEGER DEFAULT 1,
    current_streak INTEGER DEFAULT 0,
    longest_streak INTEGER DEFAULT 0,
    last_active_date TEXT
);

CREATE TABLE IF NOT EXISTS user_achievements (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    achievement_id TEXT NOT NULL UNIQUE,
    unlocked_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS analytics_events (
    event_id TEXT PRIMARY KEY,
    occurred_at TEXT NOT NULL,
    feature TEXT NOT NULL,
    action TEXT NOT NULL,
    outcome TEXT NOT NULL,
    source_id TEXT,
    surface TEXT NOT NULL,
    quantity INTEGER NOT NULL DEFAULT 0 CHECK (quantity >= 0),
    character_count INTEGER NOT NULL DEFAULT 0 CHECK (character_count >= 0),
    duration_ms INTEGER CHECK (duration_ms IS NULL OR duration_ms >= 0),
    focus_duration_ms INTEGER CHECK (focus_duration_ms IS NULL OR focus_duration_ms >= 0),
    result_count INTEGER CHECK (result_count IS NULL OR result_count >= 0),
    support_context INTEGER NOT NULL DEFAULT 0,
    legacy INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS todo_projects (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    description TEXT,
    icon TEXT,
    color TEXT,
    sort_order INTEGER DEFAULT 0,
    is_deleted INTEGER DEFAULT 0,
    is_archived INTEGER DEFAULT 0,
    created_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS todo_tasks (
    id TEXT PRIMARY KEY,
    title TEXT NOT NULL,
    description TEXT,
    status TEXT NOT NULL DEFAULT 'active',
    priority INTEGER NOT NULL DEFAULT 4,
    project_id TEXT,
    parent_id TEXT,
    due_date TEXT,
    recurrence TEXT,
    tags TEXT NOT NULL DEFAULT '[]',
    is_deleted INTEGER DEFAULT 0,
    created_at TEXT NOT NULL,
    completed_at TEXT,
    sort_order INTEGER DEFAULT 0,
    FOREIGN KEY (project_id) REFERENCES todo_projects(id),
    FOREIGN KEY (parent_id) REFERENCES todo_tasks(id)
);

CREATE TABLE IF NOT EXISTS todo_smart_folders (
    id TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    filter_query TEXT NOT NULL,
    sort_order INTEGER DEFAULT 0,
    created_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS trusted_peers (
    public_key TEXT PRIMARY KEY,
    name TEXT NOT NULL,
    ip TEXT,
    last_seen TEXT,
    added_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS sync_peer_sequences (
    public_key TEXT PRIMARY KEY,
    last_sequence INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS todoist_task_map (
    local_id TEXT PRIMARY KEY,
    todoist_id TEXT NOT NULL,
    synced_at TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS mfa_accounts (
    uuid TEXT PRIMARY KEY NOT NULL,
    alias TEXT NOT NULL UNIQUE,
    issuer TEXT,
    account_name TEXT NOT NULL,
    usage_count INTEGER NOT NULL DEFAULT 0,
    last_used_at INTEGER,
    created_at INTEGER NOT NULL,
    cipher_type INTEGER NOT NULL DEFAULT 1,
    username TEXT,
    url TEXT,
    uri_match_type INTEGER NOT NULL DEFAULT 0,
    reprompt INTEGER NOT NULL DEFAULT 0,
    is_favorite INTEGER NOT NULL DEFAULT 0,
    folder_id TEXT,
    deleted_at INTEGER
);

CREATE TABLE IF NOT EXISTS speech_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    entry_type TEXT NOT NULL,
    transcription_text TEXT NOT NULL,
    result_text TEXT NOT NULL,
    duration_ms INTEGER NOT NULL,
    word_count INTEGER NOT NULL,
    wpm REAL NOT NULL,
    category TEXT NOT NULL DEFAULT 'Other',
    target_lang TEXT,
    timestamp INTEGER NOT NULL,
    saved INTEGER NOT NULL DEFAULT 0,
    edit_rate REAL NOT NULL DEFAULT 0.0,
    user_corrected INTEGER NOT NULL DEFAULT 0,
    edits_count INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IF NOT EXISTS speech_dictionary (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    word TEXT NOT NULL UNIQUE,
    replacement TEXT NOT NULL,
    is_auto INTEGER NOT NULL DEFAULT 0,
    confidence REAL DEFAULT 1.0,
    original_heard TEXT,
    hit_count INTEGER NOT NULL DEFAULT 0,
    created_at INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS speech_preferences (
    key TEXT PRIMARY KEY,
    value TEXT NOT NULL
);

CREATE TABLE IF NOT EXISTS tts_history (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    entry_type TEXT NOT NULL DEFAULT 'speak',
    text_content TEXT NOT NULL,
    word_count INTEGER NOT NULL,
    duration_ms INTEGER NOT NULL,
    wpm INTEGER NOT NULL DEFAULT 0,
    voice_id TEXT NOT NULL DEFAULT 'system-default',
    language TEXT NOT NULL DEFAULT 'id',
    timestamp INTEGER NOT NULL
);

CREATE UNIQUE INDEX IF NOT EXISTS idx_snippets_keyword ON snippets(keyword);
CREATE INDEX IF NOT EXISTS idx_usage_triggered_at ON usage_events(triggered_at);
CREATE INDEX IF NOT EXISTS idx_audit_triggered_at ON snippet_audit_log(triggered_at);
CREATE INDEX IF NOT EXISTS idx_audit_snippet_uuid ON snippet_audit_log(snippet_uuid);
CREATE INDEX IF NOT EXISTS idx_clipboard_created_at ON clipboard_history(created_at);
CREATE INDEX IF NOT EXISTS idx_entry_tags_tag ON clipboard_entry_tags(tag);
CREATE INDEX IF NOT EXISTS idx_snippet_history_created_at ON snippet_history(created_at);
CREATE INDEX IF NOT EXISTS idx_analytics_events_occurred_at ON analytics_events(occurred_at);
CREATE INDEX IF NOT EXISTS idx_analytics_events_feature_action ON analytics_events(feature, action, occurred_at);
CREATE INDEX IF NOT EXISTS idx_analytics_events_source ON analytics_events(feature, source_id);
CREATE INDEX IF NOT EXISTS idx_todo_tasks_status ON todo_tasks(status, is_deleted);
CREATE INDEX IF NOT EXISTS idx_todo_tasks_due_date ON todo_tasks(due_date, is_deleted);
CREATE INDEX IF NOT EXISTS idx_todo_tasks_project ON todo_tasks(project_id, is_deleted);
CREATE INDEX IF NOT EXISTS idx_todo_tasks_order ON todo_tasks(is_deleted, sort_order);
CREATE UNIQUE INDEX IF NOT EXISTS idx_todoist_task_map_todoist_id ON todoist_task_map(todoist_id);
CREATE INDEX IF NOT EXISTS idx_mfa_alias ON mfa_accounts(alias);
CREATE INDEX IF NOT EXISTS idx_speech_history_ts ON speech_history(timestamp DESC);
CREATE INDEX IF NOT EXISTS idx_speech_history_type ON speech_history(entry_type);
CREATE INDEX IF NOT EXISTS idx_speech_history_cat ON speech_history(category);
CREATE INDEX IF NOT EXISTS idx_speech_history_ts_cat ON speech_history(timestamp, category);
CREATE INDEX IF NOT EXISTS idx_speech_dict_word ON speech_dictionary(word);
CREATE INDEX IF NOT EXISTS idx_companion_history_latest_user ON companion_chat_history(role, session_id, created_at, id);
CREATE INDEX IF NOT EXISTS idx_tts_history_ts ON tts_history(timestamp DESC);
CREATE INDEX IF NOT EXISTS idx_tts_history_type ON tts_history(entry_type);
CREATE INDEX IF NOT EXISTS idx_tts_history_voice ON tts_history(voice_id);
)SQL";

const std::string_view kDependentIndexScript = R"SQL(
CREATE INDEX IF NOT EXISTS idx_snippets_list_order ON snippets(enabled, is_favorite DESC, modified_at DESC);
CREATE INDEX IF NOT EXISTS idx_clipboard_content_hash ON clipboard_history(content_hash);
CREATE INDEX IF NOT EXISTS idx_clipboard_sort_order ON clipboard_history(is_favorite DESC, pinned_order ASC, created_at DESC, id DESC);
CREATE INDEX IF NOT EXISTS idx_clipboard_created_datetime ON clipboard_history(datetime(created_at));
CREATE INDEX IF NOT EXISTS idx_clipboard_search_order ON clipboard_history(is_favorite DESC, pinned_order ASC, created_at DESC, id DESC, content);
CREATE INDEX IF NOT EXISTS idx_snippets_pending_embedding ON snippets(enabled) WHERE embedding IS NULL;
CREATE INDEX IF NOT EXISTS idx_clipboard_pending_embedding ON clipboard_history(id) WHERE embedding IS NULL;
CREATE TRIGGER IF NOT EXISTS clipboard_history_delete_tags AFTER DELETE ON clipboard_history
BEGIN
    DELETE FROM clipboard_entry_tags WHERE entry_id = OLD.id;
END;
)SQL";

const std::string_view kHistoryPendingEmbeddingIndex =
    "CREATE INDEX IF NOT EXISTS idx_snippet_history_pending_embedding ON snippet_history(id) WHERE embedding "
    "IS NULL";

}  // namespace tavrelo::database
