#include "workbench/groups/tab_labels.h"

#include <cstddef>
#include <string_view>

namespace vem::workbench::groups {
namespace {

std::vector<std::string_view> components(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const std::size_t slash = text.find('/', start);
    out.push_back(text.substr(start, slash - start));
    if (slash == std::string_view::npos) return out;
    start = slash + 1;
  }
}

std::string joined(const std::vector<std::string_view>& parts, std::size_t from, std::size_t to) {
  std::string out;
  for (std::size_t i = from; i < to; ++i) {
    if (i > from) out += '/';
    out += parts[i];
  }
  return out;
}

}  // namespace

std::vector<std::string> tab_labels(const std::vector<std::string>& texts) {
  const std::size_t n = texts.size();
  std::vector<std::vector<std::string_view>> parts(n);
  for (std::size_t i = 0; i < n; ++i)
    parts[i] = components(texts[i]);
  std::vector<std::size_t> depth(n, 1);
  bool grew = true;
  while (grew) {
    grew = false;
    std::vector<std::string> suffix(n);
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t count = parts[i].size();
      const std::size_t take = depth[i] < count ? depth[i] : count;
      suffix[i] = joined(parts[i], count - take, count);
    }
    for (std::size_t i = 0; i < n; ++i) {
      if (depth[i] >= parts[i].size()) continue;
      for (std::size_t j = 0; j < n; ++j) {
        if (j != i && suffix[j] == suffix[i] && texts[j] != texts[i]) {
          ++depth[i];
          grew = true;
          break;
        }
      }
    }
  }
  std::vector<std::string> labels;
  labels.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::vector<std::string_view>& p = parts[i];
    std::string label(p.back());
    if (depth[i] > 1) {
      label += " \u2014 ";
      label += joined(p, p.size() - depth[i], p.size() - 1);
    }
    labels.push_back(std::move(label));
  }
  return labels;
}

}  // namespace vem::workbench::groups
