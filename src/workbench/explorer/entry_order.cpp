#include "workbench/explorer/entry_order.h"

#include <algorithm>
#include <string>

#include "core/unicode/case_mapping.h"
#include "core/unicode/utf8.h"

namespace vem::workbench::explorer {
namespace {

using core::unicode::decode_utf8;

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// The lower-case form of one char as code points; ASCII needs no table.
void lower_char(char32_t c, std::u32string& out) {
  out.clear();
  if (c < 0xC0) {
    out.push_back(c >= U'A' && c <= U'Z' ? c + 32 : c);
    return;
  }
  std::string bytes;
  core::unicode::append_utf8(bytes, c);
  const std::string lowered = core::unicode::to_lower(bytes);
  for (std::size_t at = 0; at < lowered.size();) {
    const auto decoded = decode_utf8(lowered, at);
    out.push_back(decoded.scalar);
    at += decoded.length;
  }
}

std::strong_ordering compare_chars(char32_t a, char32_t b, bool case_sensitive, std::u32string& la,
                                   std::u32string& lb) {
  if (case_sensitive || a == b) return a <=> b;
  if (a < 0xC0 && b < 0xC0) {
    const char32_t la_one = a >= U'A' && a <= U'Z' ? a + 32 : a;
    const char32_t lb_one = b >= U'A' && b <= U'Z' ? b + 32 : b;
    return la_one <=> lb_one;
  }
  lower_char(a, la);
  lower_char(b, lb);
  return la <=> lb;
}

std::strong_ordering bytewise(std::string_view a, std::string_view b) {
  const int c = a.compare(b);
  return c < 0 ? std::strong_ordering::less
               : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

std::strong_ordering natural_walk(std::string_view a, std::string_view b, bool case_sensitive) {
  std::u32string la;
  std::u32string lb;
  std::size_t i = 0;
  std::size_t j = 0;
  while (true) {
    if (j >= b.size()) {
      return i >= a.size() ? std::strong_ordering::equal : std::strong_ordering::greater;
    }
    if (i >= a.size()) return std::strong_ordering::less;
    if (is_digit(a[i]) && is_digit(b[j])) {
      std::size_t ei = i;
      while (ei < a.size() && is_digit(a[ei]))
        ++ei;
      std::size_t ej = j;
      while (ej < b.size() && is_digit(b[ej]))
        ++ej;
      std::size_t si = i;
      while (si < ei && a[si] == '0')
        ++si;
      std::size_t sj = j;
      while (sj < ej && b[sj] == '0')
        ++sj;
      // Compared by length, then digit by digit: no conversion, no overflow.
      if (ei - si != ej - sj) return (ei - si) <=> (ej - sj);
      const auto digits = bytewise(a.substr(si, ei - si), b.substr(sj, ej - sj));
      if (digits != 0) return digits;
      i = ei;
      j = ej;
      continue;
    }
    const auto byte_a = static_cast<unsigned char>(a[i]);
    const auto byte_b = static_cast<unsigned char>(b[j]);
    if (byte_a < 0x80 && byte_b < 0x80) {
      // ASCII needs no decoding and no table.
      const auto order = compare_chars(byte_a, byte_b, case_sensitive, la, lb);
      if (order != 0) return order;
      ++i;
      ++j;
      continue;
    }
    const auto ca = decode_utf8(a, i);
    const auto cb = decode_utf8(b, j);
    const auto order = compare_chars(ca.scalar, cb.scalar, case_sensitive, la, lb);
    if (order != 0) return order;
    i += ca.length;
    j += cb.length;
  }
}

std::u32string lowered_all(std::string_view text) {
  std::u32string out;
  std::u32string one;
  for (std::size_t at = 0; at < text.size();) {
    const auto decoded = decode_utf8(text, at);
    lower_char(decoded.scalar, one);
    out += one;
    at += decoded.length;
  }
  return out;
}

}  // namespace

std::strong_ordering compare_names(std::string_view a, std::string_view b,
                                   const SortSettings& settings) {
  if (settings.natural) {
    const auto order = natural_walk(a, b, settings.case_sensitive);
    if (order != 0) return order;
    return bytewise(a, b);
  }
  if (settings.case_sensitive) return bytewise(a, b);
  const auto order = lowered_all(a) <=> lowered_all(b);
  if (order != 0) return order;
  return bytewise(a, b);
}

std::strong_ordering compare_entries(const core::workspace::DirEntry& a,
                                     const core::workspace::DirEntry& b,
                                     const SortSettings& settings) {
  using core::workspace::EntryKind;
  const bool a_folder = a.kind == EntryKind::Directory;
  const bool b_folder = b.kind == EntryKind::Directory;
  if (settings.folders_first && a_folder != b_folder) {
    return a_folder ? std::strong_ordering::less : std::strong_ordering::greater;
  }
  return compare_names(a.name, b.name, settings);
}

void sort_entries(std::vector<core::workspace::DirEntry>& entries, const SortSettings& settings) {
  if (entries.size() < 2) return;
  std::stable_sort(entries.begin(), entries.end(), [&settings](const auto& a, const auto& b) {
    return compare_entries(a, b, settings) < 0;
  });
}

}  // namespace vem::workbench::explorer
