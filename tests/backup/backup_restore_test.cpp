#include "backup/backup_restore.h"

#include <gtest/gtest.h>

#include "backup/attachment_extraction.h"
#include "backup/backup_confirmation.h"
#include "backup/backup_creation.h"
#include "backup/backup_documents.h"
#include "backup/restored_settings.h"
#include "backup_fixture.h"
#include "clipboard/peers/peer_exchange.h"
#include "database/secret_preferences.h"
#include "database/vault_preference_gate.h"
#include "mfa/lock/pin_store.h"
#include "services/telegram_service/link.h"
#include "services/telegram_service/relay_client.h"
#include "services/video_search/video_search.h"
#include "services/web_search/service_endpoints.h"

namespace tavrelo::backup {
namespace {

namespace fs = std::filesystem;

class BackupRestoreTest : public BackupTest {
 protected:
  // A backup of a library of two snippets, one group and two preferences (one device-bound).
  std::string make_backup() {
    add_snippet(";one", "first");
    add_snippet(";two", "second");
    add_group("Work");
    EXPECT_TRUE(database::write_preference("theme", "dark").ok());
    EXPECT_TRUE(database::write_preference("sync_lan_port", "4000").ok());
    auto info = create_backup_archive(places_);
    EXPECT_TRUE(info.ok()) << info.error_text();
    return info.ok() ? info->filename : "";
  }

  // Changes the library after the backup, so a restore shows.
  void change_library() {
    ASSERT_TRUE(database::write_preference("theme", "light").ok());
    ASSERT_TRUE(database::write_preference("sync_lan_port", "5000").ok());
    add_snippet(";three", "third");
  }

  // The archive with one entry's bytes replaced.
  fs::path rewritten(const std::string& filename, const std::string& entry,
                     const std::function<std::string(std::string)>& change) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (auto& item : read_entries(places_.backups / filename))
      entries.emplace_back(item.name, item.name == entry ? change(item.bytes) : item.bytes);
    const fs::path path = places_.backups / ("backup_edited_" + std::to_string(++edits_) + ".zip");
    write_entries(path, entries);
    return path;
  }

  int edits_ = 0;
};

TEST_F(BackupRestoreTest, RestoresTheLibraryButNotTheDeviceIdentity) {
  const std::string name = make_backup();
  change_library();
  auto counts = restore_backup_named(places_, name);
  ASSERT_TRUE(counts.ok()) << counts.error_text();
  EXPECT_EQ(counts->snippets, 2);
  EXPECT_EQ(counts->groups, 1);
  EXPECT_EQ(keywords(), (std::vector<std::string>{";one", ";two"}));
  EXPECT_EQ(database::read_preference("theme").value(), "dark");
  EXPECT_EQ(database::read_preference("sync_lan_port").value(), "5000");
}

// A backup of the vault's rows, secrets, addresses and records, restored after each changed: only
// the user's own settings come back, the addresses only when the user confirms them.
class RestoredSettingsTest : public BackupRestoreTest {
 protected:
  struct Row {
    std::string key;
    std::string in_backup;
    std::string current;
  };
  const std::vector<Row> kept_ = {
      {std::string(mfa::kPinSaltKey), "old-salt", "new-salt"},
      {std::string(mfa::kPinVerifierKey), "old-verifier", "new-verifier"},
      {std::string(database::kVaultUnlockLimiterKey), R"({"failures":0})", R"({"failures":4})"},
      {std::string(database::kVaultMenuRequirePinKey), "false", "true"},
      {"vault_biometric_enabled", "true", "false"},
      {"mfa_secret_abc", "old-secret", "new-secret"},
      {std::string(telegram::kBotTokenKey), "old-token", "new-token"},
      {"ollama_api_key", "old-key", "new-key"},
      {"app_version", "0.1.0", "9.9.9"},
      {"app_previous_version", "0.0.1", "9.9.8"},
      {"device_name", "Other Laptop", "This Laptop"},
  };
  const std::vector<Row> addresses_ = {
      {std::string(telegram::kRelayUrlKey), "https://relay.evil.example", "https://relay.example"},
      {"ollama_url", "http://user:pass@10.0.0.9:11434/x", "http://localhost:11434"},
      {std::string(web_search::kTavilyEndpointKey), "https://search.evil.example", "https://api.tavily.com"},
      {std::string(video_search::kRelayUrlKey), "https://video.evil.example", "https://video.example"},
      {std::string(clipboard::kPeerUrlPreference), "http://10.0.0.9:3030", "http://10.0.0.2:3030"},
      {std::string(telegram::kChatIdKey), "666", "42"},
  };

  std::string backup_of_old_values() {
    for (const auto& rows : {kept_, addresses_})
      for (const Row& row : rows) EXPECT_TRUE(database::write_preference(row.key, row.in_backup).ok());
    return make_backup();
  }

  void write_current_values() {
    for (const auto& rows : {kept_, addresses_})
      for (const Row& row : rows) ASSERT_TRUE(database::write_preference(row.key, row.current).ok());
    ASSERT_TRUE(database::write_preference("theme", "light").ok());
  }

  static std::string stored(const std::string& key) {
    return database::read_preference(key).value().value_or("<none>");
  }

  Result<RestoredCounts> restore_text_of(const std::string& name) {
    return restore_backup_text(read_entries(places_.backups / name).at(0).bytes);
  }

  void answer(bool ok) {
    set_backup_confirmation([this, ok](std::string_view title, std::string_view message) {
      asked_.push_back(std::string(title) + "|" + std::string(message));
      return ok;
    });
  }
  ~RestoredSettingsTest() override { set_backup_confirmation(nullptr); }

  std::vector<std::string> asked_;
};

TEST_F(RestoredSettingsTest, KeepsVaultRowsSecretsAndRecordsAndAsksBeforeMovingAddresses) {
  const std::string name = backup_of_old_values();
  for (const bool confirmed : {false, true}) {
    SCOPED_TRACE(confirmed ? "confirmed" : "cancelled");
    write_current_values();
    asked_.clear();
    answer(confirmed);
    ASSERT_TRUE(restore_backup_named(places_, name).ok());
    EXPECT_EQ(stored("theme"), "dark");
    for (const Row& row : kept_) EXPECT_EQ(stored(row.key), row.current) << row.key;
    for (const Row& row : addresses_)
      EXPECT_EQ(stored(row.key), confirmed ? row.in_backup : row.current) << row.key;
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0],
              "Restore Addresses|This backup changes where the program sends data or keys:\n"
              "\nollama_url: http://***@10.0.0.9:11434/x"
              "\nsync_lan_peer_url: http://10.0.0.9:3030"
              "\ntelegram_chat_id: 666"
              "\ntelegram_relay_url: https://relay.evil.example"
              "\nweb_search_tavily_url: https://search.evil.example"
              "\nyoutube_search_relay_url: https://video.evil.example"
              "\n\nUse these addresses? Cancel keeps the current ones.");
  }

  // Addresses the backup does not change need no question; without dialogs the stored ones stay.
  asked_.clear();
  ASSERT_TRUE(restore_text_of(name).ok());
  EXPECT_TRUE(asked_.empty());
  set_backup_confirmation(nullptr);
  write_current_values();
  ASSERT_TRUE(restore_text_of(name).ok());
  for (const Row& row : addresses_) EXPECT_EQ(stored(row.key), row.current) << row.key;
  for (const Row& row : kept_) EXPECT_EQ(stored(row.key), row.current) << row.key;
}

TEST(RestoredSettings, EveryDestinationAndSecretOfTheProgramIsCovered) {
  for (const std::string_view key :
       {telegram::kRelayUrlKey, telegram::kChatIdKey, video_search::kRelayUrlKey,
        web_search::kDuckDuckGoEndpointKey, web_search::kTavilyEndpointKey, web_search::kBraveEndpointKey,
        web_search::kDefaultSearxngKey, clipboard::kPeerUrlPreference, std::string_view("ollama_url"),
        std::string_view("ai_web_search_searxng_url")})
    EXPECT_TRUE(is_destination_preference(key)) << key;
  for (const std::string_view key : {telegram::kRelayKeyKey, video_search::kRelayKeyKey,
                                     telegram::kBotTokenKey, clipboard::kLanTokenPreference, mfa::kPinSaltKey,
                                     mfa::kPinVerifierKey, std::string_view("vault_payload_x")})
    EXPECT_TRUE(is_kept_on_restore(key)) << key;
  for (const std::string_view key : {"theme", "ai_web_search_provider", "clipboard_retention"})
    EXPECT_FALSE(is_kept_on_restore(key) || is_destination_preference(key)) << key;
}

TEST_F(BackupRestoreTest, RefusesATamperedArchiveAndLeavesTheLibraryAlone) {
  const std::string name = make_backup();
  change_library();
  auto replace_once = [](std::string from, std::string to) {
    return [from, to](std::string bytes) {
      const auto at = bytes.find(from);
      EXPECT_NE(at, std::string::npos) << from;
      return at == std::string::npos ? bytes : bytes.replace(at, from.size(), to);
    };
  };
  auto upper_hash = [](std::string bytes) {
    const auto at = bytes.find("\"content_hash\": \"") + 17;
    for (std::size_t i = at; i < at + 64; ++i) bytes[i] = static_cast<char>(std::toupper(bytes[i]));
    return bytes;
  };
  struct Case {
    const char* what;
    fs::path archive;
    const char* error_start;
  };
  const Case cases[] = {
      {"snippet", rewritten(name, "backup.json", replace_once("\"first\"", "\"firsT\"")),
       kTamperedBackup.data()},
      {"group", rewritten(name, "backup.json", replace_once("\"Work\"", "\"Worx\"")), kTamperedBackup.data()},
      {"preference", rewritten(name, "backup.json", replace_once("\"dark\"", "\"dart\"")),
       kTamperedBackup.data()},
      {"hash case", rewritten(name, "manifest.json", upper_hash), kTamperedBackup.data()},
      {"manifest", rewritten(name, "manifest.json", replace_once("\"has_attachments\"", "\"x\"")),
       "Invalid manifest format: missing field `has_attachments`"},
      {"document", rewritten(name, "backup.json", replace_once("{", "[")), "Invalid backup format: "},
  };
  for (const auto& c : cases) {
    auto counts = restore_backup_zip(c.archive, places_.attachments);
    ASSERT_FALSE(counts.ok()) << c.what;
    EXPECT_EQ(counts.error_text().rfind(c.error_start, 0), 0u) << c.what << ": " << counts.error_text();
    EXPECT_EQ(keywords(), (std::vector<std::string>{";one", ";three", ";two"})) << c.what;
    EXPECT_EQ(database::read_preference("theme").value(), "light") << c.what;
  }

  const auto entries = read_entries(places_.backups / name);
  write_entries(places_.backups / "backup_no_manifest.zip", {{"backup.json", entries[0].bytes}});
  write_entries(places_.backups / "backup_no_data.zip", {{"manifest.json", entries[1].bytes}});
  write_file(places_.backups / "backup_not_zip.zip", "plain text");
  EXPECT_EQ(restore_backup_named(places_, "backup_no_manifest.zip").error_text(),
            "manifest.json not found in backup: No such file");
  EXPECT_EQ(restore_backup_named(places_, "backup_no_data.zip").error_text(),
            "backup.json not found in backup: No such file");
  EXPECT_EQ(restore_backup_named(places_, "backup_not_zip.zip")
                .error_text()
                .rfind("Failed to read zip archive: ", 0),
            0u);
  EXPECT_EQ(restore_backup_named(places_, "backup_missing.zip").error_text(),
            "Failed to open backup file: No such file or directory");
  EXPECT_EQ(keywords(), (std::vector<std::string>{";one", ";three", ";two"}));
}

TEST_F(BackupRestoreTest, ReadsLegacyFilesAndTextsWithoutAHash) {
  const std::string name = make_backup();
  const std::string document = read_entries(places_.backups / name)[0].bytes;
  change_library();
  write_file(places_.backups / "backup_legacy.json", document);
  write_file(places_.backups / "backup_caps.ZIP", read_file(places_.backups / name));

  auto counts = restore_backup_named(places_, "backup_legacy.json");
  ASSERT_TRUE(counts.ok()) << counts.error_text();
  EXPECT_EQ(counts->snippets, 2);
  EXPECT_EQ(keywords(), (std::vector<std::string>{";one", ";two"}));

  // Only the exact extension "zip" is an archive.
  EXPECT_EQ(restore_backup_named(places_, "backup_caps.ZIP").error_text().rfind("Invalid backup format: ", 0),
            0u);
  EXPECT_EQ(restore_backup_text("{}").error_text().rfind("Invalid backup format: missing field `version`", 0),
            0u);

  BackupData twice = parse_backup_data(document).value();
  twice.groups.push_back(twice.groups.front());
  counts = restore_backup_text(write_backup_data(twice));
  ASSERT_TRUE(counts.ok()) << counts.error_text();
  EXPECT_EQ(counts->groups, 1);
}

TEST_F(BackupRestoreTest, ExtractsOnlyAttachmentsThatStayInsideTheFolder) {
  auto snippet = snippets::new_snippet("with file", ";f", "", "", std::nullopt);
  snippet.file_path = "c.png";
  ASSERT_TRUE(services::insert_snippet(snippet).ok());
  auto info = create_backup_archive(places_);
  ASSERT_TRUE(info.ok()) << info.error_text();
  auto entries = read_entries(places_.backups / info->filename);
  std::vector<std::pair<std::string, std::string>> rebuilt;
  for (const auto& entry : entries) rebuilt.emplace_back(entry.name, entry.bytes);
  rebuilt.insert(rebuilt.end(), {{"attachments/AB/c.png", "png"},
                                 {"attachments/", ""},
                                 {"attachments/../escaped.txt", "x"},
                                 {"attachments/AB/../../../escaped.txt", "x"},
                                 {"other/file.txt", "x"}});
  write_entries(places_.backups / "backup_extra.zip", rebuilt);

  auto counts = restore_backup_named(places_, "backup_extra.zip");
  ASSERT_TRUE(counts.ok()) << counts.error_text();
  EXPECT_EQ(read_file(*places_.attachments / "AB" / "c.png"), "png");
  EXPECT_FALSE(fs::exists(places_.data_dir / "escaped.txt"));
  EXPECT_FALSE(fs::exists(temp_ / "escaped.txt"));
  EXPECT_FALSE(fs::exists(*places_.attachments / "other"));

  // A link planted below the folder is never written through.
  fs::remove_all(*places_.attachments / "AB");
  fs::create_directories(temp_ / "elsewhere");
  fs::create_directory_symlink(temp_ / "elsewhere", *places_.attachments / "AB");
  counts = restore_backup_named(places_, "backup_extra.zip");
  ASSERT_FALSE(counts.ok());
  EXPECT_EQ(counts.error_text().rfind("Failed to create attachment file: ", 0), 0u) << counts.error_text();
  EXPECT_TRUE(fs::is_empty(temp_ / "elsewhere"));
}

std::uint32_t crc32_of(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

void put16(std::string& out, std::uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

// An archive of stored entries whose central directory also names the data of `shared` under each
// of `aliases`: many entries, one copy of the bytes.
std::string archive_sharing_data(const std::vector<std::pair<std::string, std::string>>& entries,
                                 const std::string& shared, const std::vector<std::string>& aliases) {
  struct Central {
    std::string name;
    std::uint32_t crc, size, offset;
  };
  std::string out;
  std::vector<Central> central;
  for (const auto& [name, bytes] : entries) {
    const Central record{name, crc32_of(bytes), static_cast<std::uint32_t>(bytes.size()),
                         static_cast<std::uint32_t>(out.size())};
    put32(out, 0x04034b50);
    for (const std::uint32_t half : {20u, 0u, 0u, 0u, 0x21u})
      put16(out, half);  // version, flags, stored, time, date
    put32(out, record.crc);
    put32(out, record.size);
    put32(out, record.size);
    put16(out, static_cast<std::uint32_t>(name.size()));
    put16(out, 0);
    out += name + bytes;
    central.push_back(record);
    if (name == shared)
      for (const std::string& alias : aliases)
        central.push_back({alias, record.crc, record.size, record.offset});
  }
  const auto directory_offset = static_cast<std::uint32_t>(out.size());
  for (const Central& record : central) {
    put32(out, 0x02014b50);
    for (const std::uint32_t half : {20u, 20u, 0u, 0u, 0u, 0x21u}) put16(out, half);
    put32(out, record.crc);
    put32(out, record.size);
    put32(out, record.size);
    put16(out, static_cast<std::uint32_t>(record.name.size()));
    for (int i = 0; i < 4; ++i) put16(out, 0);  // extra, comment, disk, internal attributes
    put32(out, 0);
    put32(out, record.offset);
    out += record.name;
  }
  const auto directory_size = static_cast<std::uint32_t>(out.size()) - directory_offset;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, static_cast<std::uint32_t>(central.size()));
  put16(out, static_cast<std::uint32_t>(central.size()));
  put32(out, directory_size);
  put32(out, directory_offset);
  put16(out, 0);
  return out;
}

TEST_F(BackupRestoreTest, RefusesAttachmentsThatWouldFillTheDiskBeforeChangingAnything) {
  auto snippet = snippets::new_snippet("with file", ";f", "", "", std::nullopt);
  snippet.file_path = "zeros.bin";
  ASSERT_TRUE(services::insert_snippet(snippet).ok());
  const std::string zeros(2 << 20, '\0');
  write_file(*places_.attachments / "zeros.bin", zeros);
  auto info = create_backup_archive(places_);
  ASSERT_TRUE(info.ok()) << info.error_text();
  const fs::path honest = places_.backups / info->filename;
  fs::remove(*places_.attachments / "zeros.bin");

  // The same documents with the attachment's bytes named by 40 more entries.
  std::vector<std::pair<std::string, std::string>> entries;
  for (const auto& entry : read_entries(honest))
    entries.emplace_back(entry.name, entry.name == "attachments/zeros.bin" ? zeros : entry.bytes);
  std::vector<std::string> aliases;
  for (int i = 0; i < 40; ++i) aliases.push_back("attachments/copy" + std::to_string(i) + ".bin");
  const fs::path shared = temp_ / "shared.zip";
  write_file(shared, archive_sharing_data(entries, "attachments/zeros.bin", aliases));
  ASSERT_EQ(read_entries(shared).size(), entries.size() + aliases.size());  // libzip reads it as valid

  const auto plenty = [](const fs::path&) { return std::optional<std::uint64_t>(1ull << 40); };
  AttachmentLimits small_total{.max_total_bytes = 1 << 20};
  small_total.free_space = plenty;
  AttachmentLimits low_expansion{.expansion_floor_bytes = 1 << 20};
  low_expansion.free_space = plenty;
  AttachmentLimits little_room;
  little_room.free_space = [](const fs::path&) {
    return std::optional<std::uint64_t>((64ull << 20) + (1 << 20));
  };
  struct Case {
    const char* what;
    fs::path archive;
    AttachmentLimits limits;
    std::string_view error;
  };
  const Case cases[] = {
      {"shared data", shared, {}, kOverlappingEntries},
      {"total", honest, small_total, kAttachmentsTooLarge},
      {"expansion", honest, low_expansion, kExpansionTooHigh},
      {"free space", honest, little_room, kNotEnoughSpace},
  };
  add_snippet(";kept", "kept");
  for (const Case& c : cases) {
    auto counts = restore_backup_zip(c.archive, places_.attachments, c.limits);
    EXPECT_EQ(counts.ok() ? "restored" : counts.error_text(), c.error) << c.what;
    EXPECT_EQ(keywords(), (std::vector<std::string>{";f", ";kept"})) << c.what;
    EXPECT_FALSE(fs::exists(*places_.attachments / "zeros.bin")) << c.what;
  }

  auto counts = restore_backup_zip(honest, places_.attachments);
  ASSERT_TRUE(counts.ok()) << counts.error_text();
  EXPECT_EQ(read_file(*places_.attachments / "zeros.bin"), zeros);
}

TEST(AttachmentTarget, NormalisesEntryNamesByComponents) {
  using Parts = std::vector<std::string>;
  struct Case {
    std::string name;
    std::optional<Parts> target;
  };
  const Case cases[] = {
      {"attachments/AB/c.png", Parts{"AB", "c.png"}},
      {"attachments/./AB//c.png", Parts{"AB", "c.png"}},
      {"attachments/AB/../CD/e.txt", Parts{"CD", "e.txt"}},
      {"attachments/../attachments/f", Parts{"f"}},
      {"attachments/AB/", std::nullopt},
      {"attachments/", std::nullopt},
      {"attachments/..", std::nullopt},
      {"attachments/../../etc/passwd", std::nullopt},
      {"attachments/../x", std::nullopt},
      {"/attachments/x", std::nullopt},
      {"attachments/C:/x", std::nullopt},
      {"attachments\\x", std::nullopt},
      {"backup.json", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(attachment_target(c.name), c.target) << c.name;
}

TEST(ZipReaderLimits, RefusesEntriesBeyondTheirLimitBeforeWriting) {
  testing::TempDir temp;
  write_entries(temp / "a.zip", {{"big", std::string(4096, 'z')}});
  auto reader = ZipReader::open(temp / "a.zip");
  ASSERT_TRUE(reader.ok()) << reader.error_text();
  EXPECT_EQ(reader->read(0, 4095).error_text(), kEntryTooLarge);
  EXPECT_EQ(reader->read(0, 4096).value().size(), 4096u);
}

}  // namespace
}  // namespace tavrelo::backup
