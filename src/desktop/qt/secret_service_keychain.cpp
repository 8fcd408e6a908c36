#include "desktop/qt/secret_service_keychain.h"

#include <libsecret/secret.h>

#include <memory>
#include <utility>

#include "build_settings.h"
#include "text/utf8.h"

namespace quillmar::desktop::qt {
namespace {

// The schema's name is kept with every item (xdg:schema) and searches match it, so another
// program's item with the same attribute names is never taken for ours.
const SecretSchema* schema() {
  static const std::string name(build::identifier);
  static const SecretSchema schema = [] {
    SecretSchema s{};
    s.name = name.c_str();
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    s.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return s;
  }();
  return &schema;
}

struct GErrorFree {
  void operator()(GError* e) const { g_error_free(e); }
};
struct ItemListFree {
  void operator()(GList* items) const { g_list_free_full(items, g_object_unref); }
};
struct HashTableUnref {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
struct SecretValueUnref {
  void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using ItemList = std::unique_ptr<GList, ItemListFree>;

// D-Bus carries names as NUL-free UTF-8; anything else would be cut or refused on the way.
Status check_names(const std::string& service, const std::string& account) {
  for (const std::string* name : {&service, &account}) {
    if (name->empty() || name->find('\0') != std::string::npos || !text::utf8_scalar_count(*name)) {
      return error("a keychain item needs a service and an account name in UTF-8");
    }
  }
  return {};
}

Error failure(const char* action, GError* raw) {
  std::unique_ptr<GError, GErrorFree> e(raw);
  return error(std::string(action) + ": " + (e ? e->message : "unknown error"));
}

// Every item of ours for the pair, with locked ones unlocked where the keychain lets us (it may
// prompt); with `load` their secrets come along.
Result<ItemList> find_items(const std::string& service, const std::string& account, bool load) {
  std::unique_ptr<GHashTable, HashTableUnref> attributes(secret_attributes_build(
      schema(), "service", service.c_str(), "account", account.c_str(), nullptr));
  if (!attributes) return error("the keychain item's attributes were refused");
  auto flags = static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK |
                                              (load ? SECRET_SEARCH_LOAD_SECRETS : 0));
  GError* e = nullptr;
  ItemList items(
      secret_service_search_sync(nullptr, schema(), attributes.get(), flags, nullptr, &e));
  if (e) return failure("the keychain could not be searched", e);
  return items;
}

}  // namespace

Result<std::optional<std::string>> SecretServiceKeychain::get(const std::string& service,
                                                              const std::string& account) {
  if (auto names = check_names(service, account); !names) return error(names.error());
  auto items = find_items(service, account, true);
  if (!items) return error(items.error());
  if (!items->get()) return std::optional<std::string>();
  // Any unlocked match will do: the same pair is only ever stored once per collection.
  for (GList* it = items->get(); it; it = it->next) {
    auto* item = static_cast<SecretItem*>(it->data);
    if (secret_item_get_locked(item)) continue;
    std::unique_ptr<SecretValue, SecretValueUnref> value(secret_item_get_secret(item));
    if (!value) return error("the keychain item's secret could not be loaded");
    // Copied out whole (the password calls would stop at a NUL); the value's non-pageable
    // memory is wiped when it goes.
    gsize length = 0;
    const gchar* data = secret_value_get(value.get(), &length);
    return std::optional<std::string>(std::string(data, length));
  }
  return error("the keychain is locked");
}

Status SecretServiceKeychain::set(const std::string& service, const std::string& account,
                                  const std::string& secret) {
  if (auto names = check_names(service, account); !names) return names;
  const std::string label = std::string(build::product_name) + ": " + account;
  std::unique_ptr<SecretValue, SecretValueUnref> value(
      secret_value_new(secret.data(), static_cast<gssize>(secret.size()), "text/plain"));
  GError* e = nullptr;
  // Replaces the data of an item with the same attributes in that collection.
  if (!secret_password_store_binary_sync(schema(), SECRET_COLLECTION_DEFAULT, label.c_str(),
                                         value.get(), nullptr, &e, "service", service.c_str(),
                                         "account", account.c_str(), nullptr)) {
    return failure("the keychain item could not be stored", e);
  }
  return {};
}

Status SecretServiceKeychain::remove(const std::string& service, const std::string& account) {
  if (auto names = check_names(service, account); !names) return names;
  auto items = find_items(service, account, false);
  if (!items) return error(items.error());
  // A locked item left behind would still be found: that is no deletion, so none is tried.
  for (GList* it = items->get(); it; it = it->next) {
    if (secret_item_get_locked(static_cast<SecretItem*>(it->data))) {
      return error("the keychain is locked");
    }
  }
  for (GList* it = items->get(); it; it = it->next) {
    GError* e = nullptr;
    if (!secret_item_delete_sync(static_cast<SecretItem*>(it->data), nullptr, &e)) {
      return failure("the keychain item could not be deleted", e);
    }
  }
  return {};
}

}  // namespace quillmar::desktop::qt
