#pragma once

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/keyring/secret_keyring.h"

namespace tavrelo::platform::keyring {

// A keyring held in memory, shared by every connection to it as one desktop's keyring is.
struct KeyringContents {
  std::vector<KeyringItem> items;
  bool items_locked = false;   // finding anything fails, as for an item in a locked collection
  bool refuses_store = false;  // storing fails
};

class MemoryKeyring final : public SecretKeyring {
 public:
  explicit MemoryKeyring(std::shared_ptr<KeyringContents> contents) : contents_(std::move(contents)) {}

  Result<std::vector<KeyringItem>> find(const SecretAttributes& match) override {
    if (contents_->items_locked) return Error("A keyring item of the program is locked");
    std::vector<KeyringItem> found;
    for (const auto& item : contents_->items)
      if (includes(item.attributes, match)) found.push_back(item);
    return found;
  }

  Status store(const SecretAttributes& attributes, std::string_view,
               std::span<const std::uint8_t> secret) override {
    if (contents_->refuses_store) return Error("Cannot create an item in a locked collection");
    std::erase_if(contents_->items, [&](const KeyringItem& item) { return item.attributes == attributes; });
    contents_->items.push_back({attributes, Bytes(secret.begin(), secret.end())});
    return {};
  }

  Result<bool> remove(const SecretAttributes& match) override {
    return std::erase_if(contents_->items,
                         [&](const KeyringItem& item) { return includes(item.attributes, match); }) > 0;
  }

 private:
  static bool includes(const SecretAttributes& attributes, const SecretAttributes& match) {
    return std::all_of(match.begin(), match.end(), [&](const auto& wanted) {
      const auto found = attributes.find(wanted.first);
      return found != attributes.end() && found->second == wanted.second;
    });
  }

  std::shared_ptr<KeyringContents> contents_;
};

// Connects to `contents` with `answer`; the keyring comes only with a ready answer.
inline KeyringConnector connect_to(std::shared_ptr<KeyringContents> contents, KeyringAnswer answer) {
  return [contents, answer] {
    if (answer != KeyringAnswer::ready) return KeyringConnection{answer, nullptr, "test keyring unavailable"};
    return KeyringConnection{answer, std::make_unique<MemoryKeyring>(contents), {}};
  };
}

}  // namespace tavrelo::platform::keyring
