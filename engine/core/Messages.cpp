/*
 * Keeps message handlers in one process-wide table, listed per method name in registration order.
 */
#include "engine/core/Messages.h"

namespace engine {
namespace {
std::unordered_map<std::string, std::vector<Messages::Handler>>& Table() {
  // Built on first use, so registrations made during static initialisation find it ready.
  static std::unordered_map<std::string, std::vector<Messages::Handler>> table;
  return table;
}
}  // namespace

void Messages::Add(std::string_view method, Handler h) { Table()[std::string(method)].push_back(std::move(h)); }

const std::vector<Messages::Handler>* Messages::Find(std::string_view method) {
  auto& t = Table();
  auto it = t.find(std::string(method));
  return it == t.end() ? nullptr : &it->second;
}

}  // namespace engine
