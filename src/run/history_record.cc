/*
 * Writes a history record as length-prefixed fields under a fixed heading, and reads it back. Each
 * field is a name, a blank, a decimal byte count and a line end, followed by exactly that many
 * bytes and a line end, so values may hold line ends or any byte. The reader takes a record only
 * when an "end" field closes it at the very end of the bytes. A "variable" field pairs with the
 * "value" field that follows it, and a "file" field with the "bytes" or "missing" field that
 * follows it.
 */
#include "run/history_record.h"

#include <charconv>

namespace zul {
namespace {

constexpr std::string_view kHeading = "zulprint history 1\n";

// For example, name "user" with value "abc" gives "user 3\nabc\n".
void Field(std::string& out, std::string_view name, std::string_view value) {
  out += name;
  out += ' ';
  out += std::to_string(value.size());
  out += '\n';
  out += value;
  out += '\n';
}

void Number(std::string& out, std::string_view name, int64_t value) {
  Field(out, name, std::to_string(value));
}

// A whole decimal number, optionally negative; nothing for anything else.
std::optional<int64_t> ReadNumber(std::string_view text) {
  int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  // from_chars accepts neither blanks nor a leading plus, and the whole text must be used, so "12
  // ", "+1" and "" all give nothing.
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return value;
}

// The next field of `bytes`, taken off them.
bool TakeField(std::string_view& bytes, std::string_view* name, std::string_view* value) {
  const size_t line_end = bytes.find('\n');
  if (line_end == std::string_view::npos) return false;
  const std::string_view head = bytes.substr(0, line_end);
  const size_t blank = head.find(' ');
  if (blank == std::string_view::npos || blank == 0) return false;
  const std::optional<int64_t> length = ReadNumber(head.substr(blank + 1));
  // A negative length is refused before it is cast to size_t.
  if (!length || *length < 0) return false;
  const size_t size = static_cast<size_t>(*length);
  const std::string_view rest = bytes.substr(line_end + 1);
  // The value must end exactly at a line end. For "user 3\nabc\nend 0\n\n", rest is "abc\n…",
  // rest[3] is the line end, and the value is "abc". A length that runs past the bytes or lands
  // elsewhere is refused.
  if (rest.size() <= size || rest[size] != '\n') return false;
  *name = head.substr(0, blank);
  *value = rest.substr(0, size);
  bytes = rest.substr(size + 1);
  return true;
}

// "number page line answer"
std::optional<HistoryFault> ReadFault(std::string_view value) {
  HistoryFault fault;
  int64_t numbers[3];
  for (int64_t& number : numbers) {
    const size_t blank = value.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::optional<int64_t> read = ReadNumber(value.substr(0, blank));
    // Each of the three numbers must be followed by a blank and fit in 32 bits. Whatever is left
    // after the third, blanks included, is the answer, so "from page 3" is kept whole.
    if (!read || *read < INT32_MIN || *read > INT32_MAX) return std::nullopt;
    number = *read;
    value.remove_prefix(blank + 1);
  }
  fault.number = static_cast<int>(numbers[0]);
  fault.page = static_cast<int32_t>(numbers[1]);
  fault.line = static_cast<int32_t>(numbers[2]);
  fault.answer = value;
  return fault;
}

std::optional<ListingOutcome> ReadOutcome(std::string_view value) {
  for (ListingOutcome outcome : {ListingOutcome::kPrinted, ListingOutcome::kSent,
                                 ListingOutcome::kAbandoned, ListingOutcome::kNothing}) {
    if (value == OutcomeWords(outcome)) return outcome;
  }
  return std::nullopt;
}

}  // namespace

const HistoryFile* HistoryRecord::File(std::string_view path) const {
  for (const HistoryFile& file : files) {
    if (file.path == path) return &file;
  }
  return nullptr;
}

std::string_view OutcomeWords(ListingOutcome outcome) {
  switch (outcome) {
    case ListingOutcome::kPrinted:
      return "printed";
    case ListingOutcome::kSent:
      return "sent";
    case ListingOutcome::kAbandoned:
      return "abandoned";
    case ListingOutcome::kNothing:
      break;
  }
  return "nothing printed";
}

std::string WriteHistoryRecord(const HistoryRecord& record) {
  std::string out(kHeading);
  // The reserve is only an estimate, 256 bytes plus each file's path, bytes and 32 for its field
  // heads, and the string still grows if that falls short.
  size_t size = 256;
  for (const HistoryFile& file : record.files) size += file.path.size() + file.bytes.size() + 32;
  out.reserve(size);
  Number(out, "time", record.time);
  Field(out, "user", record.user);
  Field(out, "device", record.device);
  Field(out, "target", record.target);
  Field(out, "title", record.title);
  // The reprint field is written only for a reprint, so a plain listing reads back with the same
  // empty `reprint`.
  if (!record.reprint.empty()) Field(out, "reprint", record.reprint);
  Number(out, "pages", record.pages);
  Number(out, "lines", record.lines);
  Field(out, "outcome", OutcomeWords(record.outcome));
  Number(out, "page-at", record.page_at);
  Number(out, "line-at", record.line_at);
  for (int job : record.jobs) Number(out, "job", job);
  for (const HistoryFault& fault : record.faults) {
    Field(out, "fault",
          std::to_string(fault.number) + ' ' + std::to_string(fault.page) + ' ' +
              std::to_string(fault.line) + ' ' + fault.answer);
  }
  for (const auto& [name, value] : record.environment) {
    Field(out, "variable", name);
    Field(out, "value", value);
  }
  for (const HistoryFile& file : record.files) {
    Field(out, "file", file.path);
    if (file.present) {
      Field(out, "bytes", file.bytes);
    } else {
      // A missing file gets an empty "missing" field, which keeps it apart from a present file
      // whose bytes are empty.
      Field(out, "missing", "");
    }
  }
  Field(out, "end", "");
  return out;
}

std::optional<HistoryRecord> ReadHistoryRecord(std::string_view bytes) {
  // Bytes that do not begin with the exact heading line are not a record.
  if (!bytes.starts_with(kHeading)) return std::nullopt;
  bytes.remove_prefix(kHeading.size());
  HistoryRecord record;
  std::string_view name;
  std::string_view value;
  // A variable or file name waits for its value or bytes.
  std::optional<std::string_view> variable;
  std::optional<std::string_view> file;
  // The loop stops on a malformed field or when the bytes run out, and a record without its "end"
  // then fails below.
  while (TakeField(bytes, &name, &value)) {
    if (name == "end") {
      // "end" must be the last bytes, and no variable or file may still be waiting for its
      // partner.
      if (!bytes.empty() || variable || file) return std::nullopt;
      return record;
    }
    // A variable must be followed at once by its value, and a file by its bytes or missing field;
    // any other field in between refuses the record.
    if (variable && name != "value") return std::nullopt;
    if (file && name != "bytes" && name != "missing") return std::nullopt;
    // The numeric fields are parsed up front, so `*number` is set in every branch that reads it.
    std::optional<int64_t> number;
    if (name == "time" || name == "pages" || name == "lines" || name == "page-at" ||
        name == "line-at" || name == "job") {
      number = ReadNumber(value);
      if (!number) return std::nullopt;
    }
    auto small = [&](int64_t n) { return n >= INT32_MIN && n <= INT32_MAX; };
    // A field given twice keeps its last value, while job fields build up in order.
    if (name == "time") {
      record.time = *number;
    } else if (name == "user") {
      record.user = value;
    } else if (name == "device") {
      record.device = value;
    } else if (name == "target") {
      record.target = value;
    } else if (name == "title") {
      record.title = value;
    } else if (name == "reprint") {
      record.reprint = value;
    } else if (name == "pages") {
      record.pages = *number;
    } else if (name == "lines") {
      record.lines = *number;
    } else if (name == "outcome") {
      const std::optional<ListingOutcome> outcome = ReadOutcome(value);
      if (!outcome) return std::nullopt;
      record.outcome = *outcome;
    } else if (name == "page-at" || name == "line-at" || name == "job") {
      if (!small(*number)) return std::nullopt;
      const auto n = static_cast<int32_t>(*number);
      if (name == "page-at") record.page_at = n;
      if (name == "line-at") record.line_at = n;
      if (name == "job") record.jobs.push_back(n);
    } else if (name == "fault") {
      std::optional<HistoryFault> fault = ReadFault(value);
      if (!fault) return std::nullopt;
      record.faults.push_back(std::move(*fault));
    } else if (name == "variable") {
      variable = value;
    } else if (name == "value") {
      if (!variable) return std::nullopt;
      record.environment.emplace_back(std::string(*variable), std::string(value));
      variable.reset();
    } else if (name == "file") {
      file = value;
    } else if (name == "bytes" || name == "missing") {
      if (!file) return std::nullopt;
      // `present` is true only for a "bytes" field, and a missing file keeps empty bytes.
      record.files.push_back(HistoryFile{std::string(*file), name == "bytes",
                                         std::string(name == "bytes" ? value : "")});
      file.reset();
    }
  }
  return std::nullopt;
}

}  // namespace zul
