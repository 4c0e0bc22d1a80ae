#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "utils/json_record.h"

namespace tavrelo::database {

enum class AnalyticsFeature {
  Tavrelo, Clipboard, AiChat, Vozuvivavi, AiCompanion, ActivityTracker, Journal, CrossFeature, Tasks, Mfa, Speech
};

enum class AnalyticsAction {
  SnippetExpanded, SnippetCreated, SnippetUpdated,
  ClipboardCaptured, ClipboardReused, ClipboardSearched,
  AiTurnCompleted, AiTurnFailed, AiResponseCopied, AiResponseInserted,
  SearchCompleted, SearchResultOpened,
  CompanionSessionStarted,
  TrackerDaySummarized, JournalGenerated, JournalGenerationFailed, JournalEdited, JournalCorrected,
  JournalOpened, JournalCopied, JournalExported,
  ActiveDay,
  TaskCreated, TaskCompletedP1, TaskCompletedP2, TaskCompletedP3, TaskCompletedP4,
  MfaTriggered,
  SpeechDictated, SpeechTranslated
};

enum class AnalyticsOutcome { Success, Failure, Empty, Cancelled };

enum class AnalyticsSurface {
  Background, MainWindow, MagicMenu, ClipboardMenu, AiChat, AiCompanion, Journal, Statistics, TasksMagicMenu, MfaMenu
};

// The measures a caller passes with an event.
struct AnalyticsMetrics {
  std::optional<std::int64_t> duration_ms;
  std::optional<std::int64_t> focus_duration_ms;
  std::optional<std::int64_t> result_count;
  std::int64_t quantity = 0;
  std::int64_t character_count = 0;
  bool support_context = false;
  bool legacy = false;
};

// One ledger event: what native code records and, with the same keys, what pages send.
struct AnalyticsEventInput {
  std::string event_id;
  std::string occurred_at;
  AnalyticsFeature feature = AnalyticsFeature::Tavrelo;
  AnalyticsAction action = AnalyticsAction::SnippetExpanded;
  AnalyticsOutcome outcome = AnalyticsOutcome::Success;
  std::optional<std::string> source_id;
  AnalyticsSurface surface = AnalyticsSurface::Background;
  std::int64_t quantity = 0;
  std::int64_t character_count = 0;
  std::optional<std::int64_t> duration_ms;
  std::optional<std::int64_t> focus_duration_ms;
  std::optional<std::int64_t> result_count;
  bool support_context = false;
  bool legacy = false;
};

std::string_view analytics_feature_as_str(AnalyticsFeature feature);
std::string_view analytics_action_as_str(AnalyticsAction action);
std::string_view analytics_outcome_as_str(AnalyticsOutcome outcome);
std::string_view analytics_surface_as_str(AnalyticsSurface surface);

}  // namespace tavrelo::database

namespace tavrelo::json {

template <>
struct EnumTraits<database::AnalyticsFeature> {
  using E = database::AnalyticsFeature;
  static constexpr std::string_view name = "AnalyticsFeature";
  static constexpr std::array variants{
      Variant{E::Tavrelo, "tavrelo"},         Variant{E::Clipboard, "clipboard"},
      Variant{E::AiChat, "ai_chat"},          Variant{E::Vozuvivavi, "vozuvivavi"},
      Variant{E::AiCompanion, "ai_companion"}, Variant{E::ActivityTracker, "activity_tracker"},
      Variant{E::Journal, "journal"},         Variant{E::CrossFeature, "cross_feature"},
      Variant{E::Tasks, "tasks"},             Variant{E::Mfa, "mfa"},
      Variant{E::Speech, "speech"},
  };
};

template <>
struct EnumTraits<database::AnalyticsAction> {
  using E = database::AnalyticsAction;
  static constexpr std::string_view name = "AnalyticsAction";
  static constexpr std::array variants{
      Variant{E::SnippetExpanded, "snippet_expanded"},
      Variant{E::SnippetCreated, "snippet_created"},
      Variant{E::SnippetUpdated, "snippet_updated"},
      Variant{E::ClipboardCaptured, "clipboard_captured"},
      Variant{E::ClipboardReused, "clipboard_reused"},
      Variant{E::ClipboardSearched, "clipboard_searched"},
      Variant{E::AiTurnCompleted, "ai_turn_completed"},
      Variant{E::AiTurnFailed, "ai_turn_failed"},
      Variant{E::AiResponseCopied, "ai_response_copied"},
      Variant{E::AiResponseInserted, "ai_response_inserted"},
      Variant{E::SearchCompleted, "search_completed"},
      Variant{E::SearchResultOpened, "search_result_opened"},
      Variant{E::CompanionSessionStarted, "companion_session_started"},
      Variant{E::TrackerDaySummarized, "tracker_day_summarized"},
      Variant{E::JournalGenerated, "journal_generated"},
      Variant{E::JournalGenerationFailed, "journal_generation_failed"},
      Variant{E::JournalEdited, "journal_edited"},
      Variant{E::JournalCorrected, "journal_corrected"},
      Variant{E::JournalOpened, "journal_opened"},
      Variant{E::JournalCopied, "journal_copied"},
      Variant{E::JournalExported, "journal_exported"},
      Variant{E::ActiveDay, "active_day"},
      Variant{E::TaskCreated, "task_created"},
      Variant{E::TaskCompletedP1, "task_completed_p1"},
      Variant{E::TaskCompletedP2, "task_completed_p2"},
      Variant{E::TaskCompletedP3, "task_completed_p3"},
      Variant{E::TaskCompletedP4, "task_completed_p4"},
      Variant{E::MfaTriggered, "mfa_triggered"},
      Variant{E::SpeechDictated, "speech_dictated"},
      Variant{E::SpeechTranslated, "speech_translated"},
  };
};

template <>
struct EnumTraits<database::AnalyticsOutcome> {
  using E = database::AnalyticsOutcome;
  static constexpr std::string_view name = "AnalyticsOutcome";
  static constexpr std::array variants{
      Variant{E::Success, "success"}, Variant{E::Failure, "failure"},
      Variant{E::Empty, "empty"},     Variant{E::Cancelled, "cancelled"},
  };
};

template <>
struct EnumTraits<database::AnalyticsSurface> {
  using E = database::AnalyticsSurface;
  static constexpr std::string_view name = "AnalyticsSurface";
  static constexpr std::array variants{
      Variant{E::Background, "background"},       Variant{E::MainWindow, "main_window"},
      Variant{E::MagicMenu, "magic_menu"},        Variant{E::ClipboardMenu, "clipboard_menu"},
      Variant{E::AiChat, "ai_chat"},              Variant{E::AiCompanion, "ai_companion"},
      Variant{E::Journal, "journal"},             Variant{E::Statistics, "statistics"},
      Variant{E::TasksMagicMenu, "tasks_magic_menu"}, Variant{E::MfaMenu, "mfa_menu"},
  };
};

template <>
struct RecordTraits<database::AnalyticsEventInput> {
  using R = database::AnalyticsEventInput;
  static constexpr std::string_view name = "AnalyticsEventInput";
  static auto fields() {
    return std::make_tuple(field("event_id", &R::event_id), field("occurred_at", &R::occurred_at),
                           field("feature", &R::feature), field("action", &R::action),
                           field("outcome", &R::outcome), field("source_id", &R::source_id),
                           field("surface", &R::surface), field("quantity", &R::quantity),
                           field("character_count", &R::character_count), field("duration_ms", &R::duration_ms),
                           field("focus_duration_ms", &R::focus_duration_ms),
                           field("result_count", &R::result_count), field("support_context", &R::support_context),
                           field("legacy", &R::legacy));
  }
};

}  // namespace tavrelo::json
