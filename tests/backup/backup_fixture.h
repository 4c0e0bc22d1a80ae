#pragma once

#include <gtest/gtest.h>
#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backup/backup_folders.h"
#include "database/preference_store.h"
#include "database/user_data.h"
#include "snippets/group_store.h"
#include "snippets/snippet_store.h"
#include "support/started_storage.h"

namespace tavrelo::backup {

// Storage in a fresh data folder with a small library, and the backup places around it.
class BackupTest : public testing::StartedStorageTest {
 protected:
  void SetUp() override {
    StartedStorageTest::SetUp();
    ASSERT_TRUE(database::delete_user_data().ok());  // no starter snippets
    places_ = backup_places(nullptr);
  }

  snippets::Snippet add_snippet(const std::string& keyword, const std::string& text) {
    auto snippet = snippets::new_snippet("name " + keyword, keyword, text, "", std::nullopt);
    EXPECT_TRUE(services::insert_snippet(snippet).ok());
    return snippet;
  }

  snippets::Group add_group(const std::string& name) {
    auto group = services::new_group_with_name(name, "");
    EXPECT_TRUE(services::insert_group(group).ok());
    return group;
  }

  static void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }

  static std::string read_file(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  }

  static std::vector<std::string> keywords() {
    std::vector<std::string> out;
    const auto snippets = services::get_all_snippets().value();
    for (const auto& snippet : snippets) out.push_back(snippet.keyword);
    std::sort(out.begin(), out.end());
    return out;
  }

  BackupPlaces places_;
};

struct ZipEntry {
  std::string name;
  std::uint16_t method = 0;
  std::string bytes;
};

// What the central directory stores for each entry, read from the raw bytes.
struct CentralRecord {
  std::uint16_t dos_time = 0;
  std::uint16_t dos_date = 0;
  std::uint16_t extra_length = 0;
};

inline std::uint16_t u16_at(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                    (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

inline std::vector<CentralRecord> central_records(const std::string& archive) {
  std::vector<CentralRecord> records;
  for (std::size_t at = archive.find("PK\x01\x02"); at != std::string::npos;
       at = archive.find("PK\x01\x02", at + 4))
    records.push_back({u16_at(archive, at + 12), u16_at(archive, at + 14), u16_at(archive, at + 30)});
  return records;
}

// The entries of an archive as libzip reads them back, in directory order.
inline std::vector<ZipEntry> read_entries(const std::filesystem::path& path, std::string* comment = nullptr) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
  EXPECT_NE(archive, nullptr);
  std::vector<ZipEntry> entries;
  if (!archive) return entries;
  if (comment) {
    const char* text = zip_get_archive_comment(archive, nullptr, 0);
    *comment = text ? text : "";
  }
  for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
    zip_stat_t stat;
    zip_stat_index(archive, i, 0, &stat);
    ZipEntry entry{stat.name, stat.comp_method};
    zip_file_t* file = zip_fopen_index(archive, i, 0);
    entry.bytes.resize(stat.size);
    if (stat.size > 0) zip_fread(file, entry.bytes.data(), stat.size);
    zip_fclose(file);
    entries.push_back(std::move(entry));
  }
  zip_discard(archive);
  return entries;
}

// Writes an archive of the given entries (name, bytes) in order.
inline void write_entries(const std::filesystem::path& path,
                          const std::vector<std::pair<std::string, std::string>>& entries) {
  int code = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
  ASSERT_NE(archive, nullptr);
  for (const auto& [name, bytes] : entries) {
    zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
    ASSERT_GE(zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8), 0);
  }
  ASSERT_EQ(zip_close(archive), 0);
}

}  // namespace tavrelo::backup
