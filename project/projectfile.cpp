/*
 * Reads, checks, writes and reports on project files. PackProjectFile turns the record and the
 * window's three custom lists into bytes, ProjectFileProblem screens bytes before
 * UnpackProjectFile reads them back, and LoadFile and SaveFileAs connect these to a project window
 * through the standard error handler. LoadFile reads, screens, unpacks and corrects a file before
 * it replaces the record and the lists, so a refused file leaves the window as it was. SaveFileAs
 * packs a copy with the raised save count and commits the count and the file name only after the
 * write succeeds. LeftBackupsMessage and TellLeftBackups report copies left behind by saves that
 * did not finish.
 */
#include "project/projectfile.h"

#include <cmath>
#include <filesystem>

#include "core/errorhandler.h"
#include "core/toolsbinding.h"
#include "platform/runtime/littleendian.h"
#include "records/recordranges.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/boxes.h"
#include "platform/runtime/filefilters.h"
#include "platform/runtime/filereading.h"
#include "platform/runtime/filereplacement.h"
#include "platform/runtime/inplacewrite.h"
#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/units.h"

namespace bym {

namespace L = ProjectFileLayout;
using namespace ParamIndex;

namespace {

// The largest int16_t; SaveCount is 16-bit, so raising it past this would overflow.
constexpr int16_t kHighestSaveCount = 32767;

// The values of the items go through the tools library's byte conversions, as they always did.
void AppendItem(std::string& out, uint8_t tag, float value) {
  // The tag byte leads the item and the bytes from ZORMKS follow it.
  out += static_cast<char>(tag);
  out += ZORMKS(value);
}

float ItemValue(std::span<const uint8_t> bytes, size_t at) {
  // Skips the tag byte at `at` and gives the remaining ItemSize - 1 bytes to ZORCVS; callers keep
  // at + ItemSize within the span.
  return ZORCVS(std::string(reinterpret_cast<const char*>(bytes.data() + at + 1), L::ItemSize - 1));
}

// Views the string's bytes as unsigned without copying; the span is valid only while `bytes` lives
// unchanged.
std::span<const uint8_t> AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

// Called only for values that failed isfinite, so anything that is not NaN is an infinity.
std::string NonFiniteText(double value) { return std::isnan(value) ? "is not a number" : "is infinite"; }

// The default also serves RowDeletedTag; the callers pass only the three known tags.
const char* ListName(uint8_t tag) {
  switch (tag) {
    case L::AisleWidthTag:
      return "custom aisle widths";
    case L::FlueWidthTag:
      return "custom flue widths";
    default:
      return "deleted rack rows";
  }
}

// The message after a save that failed (`why`) and was ignored: an old file is said to be as it
// was only when there was one and it is (`existed`); a file whose old contents could not be put
// back is said by `why` to be incomplete, with the copy that holds them.
std::string NotSavedMessage(const std::string& fileName, bool existed, bool incomplete, const std::string& why) {
  // An incomplete file comes first: `why` already names the copy holding the old contents, so "has
  // not been changed" would be false here.
  if (incomplete) return "The project could not be saved: " + why + ".";
  if (existed) return "The project could not be saved: " + why + ".\r\"" + fileName + "\" has not been changed.";
  // An empty name has no file to mention.
  if (fileName.empty()) return "The project could not be saved: " + why + ".";
  return "The project could not be saved as \"" + fileName + "\": " + why + ".";
}

}  // namespace

size_t StrayBytes(size_t fileSize) {
  // A file no longer than the record has no items. Otherwise this is what is left after the whole
  // items: a file of record size + 12 bytes leaves 12 % 5 = 2.
  return fileSize > PackedRecord::Size ? (fileSize - PackedRecord::Size) % L::ItemSize : 0;
}

std::string PackProjectFile(const ProjectRecord& record, const std::vector<float>& aisleWidths,
                            const std::vector<float>& flueWidths, const std::vector<bool>& rowDeleted) {
  const PackedProjectRecord packed = PackRecord(record);
  std::string out(reinterpret_cast<const char*>(packed.data()), packed.size());
  // Element 0 of each list is unused and not written, so a list of size n adds n - 1 items; an
  // empty list adds none rather than wrapping below zero.
  const auto entries = [](size_t size) { return size > 0 ? size - 1 : 0; };
  out.reserve(out.size() + L::ItemSize * (entries(aisleWidths.size()) + entries(flueWidths.size()) +
                                          entries(rowDeleted.size())));
  for (size_t k = 1; k < aisleWidths.size(); ++k) AppendItem(out, L::AisleWidthTag, aisleWidths[k]);
  for (size_t k = 1; k < flueWidths.size(); ++k) AppendItem(out, L::FlueWidthTag, flueWidths[k]);
  // A deleted row is written as -1 and a kept one as 0; reading treats any non-zero value as
  // deleted.
  for (size_t k = 1; k < rowDeleted.size(); ++k) AppendItem(out, L::RowDeletedTag, rowDeleted[k] ? -1.0f : 0.0f);
  return out;
}

std::string ProjectFileProblem(std::span<const uint8_t> bytes) {
  namespace P = PackedRecord;
  // The size check must come before InUse is read and the record unpacked, because UnpackRecord
  // raises on short input.
  if (bytes.size() < P::Size) return "it is too short to be a project file";
  if (plat::le::GetI16(bytes.data() + P::InUse) != -1) return "it is not a project file";
  // LoadFile reads at most MaxFileSize + 1 bytes, so an overlong file still shows up here as
  // longer than the limit.
  if (bytes.size() > L::MaxFileSize) return "it is far longer than any project file";

  const ProjectRecord record = UnpackRecord(bytes);
  for (size_t k = 0; k < record.Params.size(); ++k) {
    if (!std::isfinite(record.Params[k])) return "parameter " + plat::NumberText(static_cast<int>(k)) + " " + NonFiniteText(record.Params[k]);
  }
  for (size_t k = 0; k < record.Results.size(); ++k) {
    if (!std::isfinite(record.Results[k])) return "result " + plat::NumberText(static_cast<int>(k)) + " " + NonFiniteText(record.Results[k]);
  }
  if (!std::isfinite(record.TitleFontSize)) return "the size of the title font " + NonFiniteText(record.TitleFontSize);
  if (!std::isfinite(record.DimensionFontSize)) return "the size of the dimension font " + NonFiniteText(record.DimensionFontSize);
  // The orientation picks one of two sets of cross aisles and first segments.
  const double rotated = record.Params[AreaRotated];
  // The value is rounded half to even and then tested. For example, 0.4 rounds to 0 and passes,
  // 0.5 rounds to 0 and passes, and 1.5 rounds to 2 and is refused.
  if (const double whole = plat::RoundHalfEven(rotated); whole != 0 && whole != 1) {
    return "the orientation of the area is " + plat::NumberText(rotated) + "; it can only be 0 or 1";
  }
  // The range checks run after the finiteness checks, so RecordRangeProblem sees only finite
  // numbers.
  if (std::string outside = RecordRangeProblem(record); !outside.empty()) return outside;

  // One count per list: 0 for aisle widths, 1 for flue widths, 2 for deleted rows.
  size_t counts[3] = {0, 0, 0};
  // The loop stops before a partial item at the end; those bytes are left to StrayBytes.
  for (size_t at = P::Size; at + L::ItemSize <= bytes.size(); at += L::ItemSize) {
    const uint8_t tag = bytes[at];
    size_t list;
    switch (tag) {
      case L::AisleWidthTag: list = 0; break;
      case L::FlueWidthTag: list = 1; break;
      case L::RowDeletedTag: list = 2; break;
      // Unknown tags are neither checked nor counted, just as UnpackProjectFile skips them.
      default: continue;
    }
    // Only a look at the bits: the reading proper is UnpackProjectFile's.
    const float value = plat::le::GetF32(bytes.data() + at + 1);
    // Entries are numbered from 1 within their own list, so the third "F" item is entry 3 of the
    // flue widths wherever it sits in the file.
    const std::string entry = "entry " + plat::NumberText(static_cast<long long>(counts[list] + 1)) + " of its " + ListName(tag);
    if (!std::isfinite(value)) return entry + " " + NonFiniteText(value);
    // A negative width stands for the default one (-1 as written); any other is a length.
    if (list != 2 && value > RecordRanges::MaxLength) {
      return entry + " is " + plat::NumberText(value) + "; a width can be at most " +
             plat::NumberText(RecordRanges::MaxLength) + " m";
    }
    // The count rises before the comparison, so item MaxListEntries + 1 of one list is refused.
    if (++counts[list] > L::MaxListEntries) {
      return std::string("it holds more ") + ListName(tag) + " than any layout can have";
    }
  }
  return {};
}

ProjectFileContents UnpackProjectFile(std::span<const uint8_t> bytes) {
  // Each list already holds its element 0, so the first item of a list lands at index 1. Items
  // keep their file order within each list even when tags are interleaved.
  ProjectFileContents contents;
  contents.Record = UnpackRecord(bytes);
  for (size_t at = PackedRecord::Size; at + L::ItemSize <= bytes.size(); at += L::ItemSize) {
    const uint8_t tag = bytes[at];
    // Items of unknown tags are passed over unread.
    if (tag != L::AisleWidthTag && tag != L::FlueWidthTag && tag != L::RowDeletedTag) continue;
    const float value = ItemValue(bytes, at);
    switch (tag) {
      case L::AisleWidthTag:
        contents.AisleWidths.push_back(value);
        break;
      case L::FlueWidthTag:
        contents.FlueWidths.push_back(value);
        break;
      case L::RowDeletedTag:
        // -1 as written, or any other non-zero value, marks the row deleted.
        contents.RowDeleted.push_back(value != 0);
        break;
      default:
        break;
    }
  }
  return contents;
}

void FixLevelLoadHeights(ProjectRecord& record) {
  // Only levels 1 to 20 are checked; level 0 holds the default height. For example, a level 5
  // stored as 0.01 m takes level 0's height.
  for (int k = 1; k <= 20; ++k) {
    if (record.Params[LevelLoadHeight(k)] < plat::kMetresPerInch)
      record.Params[LevelLoadHeight(k)] = record.Params[LevelLoadHeight(0)];
  }
}

namespace {

// "a", "b" and "c", each in quotes; the first one said to be the newest where `newest` is set.
std::string QuotedList(const std::vector<std::string>& names, bool newest) {
  std::string list;
  for (size_t i = 0; i < names.size(); ++i) {
    // " and " goes before the last name and ", " before the others, so three names give "a", "b"
    // and "c"; a single name gets no separator.
    if (i > 0) list += i + 1 == names.size() ? " and " : ", ";
    list += "\"" + names[i] + "\"";
    if (i == 0 && newest) list += " (the newest)";
  }
  return list;
}

}  // namespace

std::string LeftBackupsMessage(const std::string& path, const std::vector<plat::LeftBackup>& backups) {
  // With a single copy the wording is singular, and QuotedList gets newest = false, so no "(the
  // newest)" mark is added.
  const bool one = backups.size() == 1;
  std::vector<std::string> all, made, byHand;
  for (const plat::LeftBackup& backup : backups) {
    all.push_back(backup.path);
    (backup.made ? made : byHand).push_back(backup.path);
  }
  std::string text = (one ? "A save of \"" : "Saves of \"") + path + "\" did not finish: the file may be incomplete, so check it. " +
                     "Its contents from before " + (one ? "that save are in " : "them are in ") + QuotedList(all, !one) +
                     ". To go back to them, open " + (one ? "that copy" : "a copy") + " (choose \"" +
                     plat::FilterEntriesAsShown(kAllFilesChoice).front() + "\" in the Open dialog) and save it as \"" + path + "\".";
  // Each copy in words, where some are removed by the next save and others are not.
  const auto which = [&](const std::vector<std::string>& copies, const char* capital) {
    // A group that is only part of the copies is named in full. A group that covers all of them is
    // called "the copy" or "the copies", since the sentence before has already named them.
    if (copies.size() < all.size()) return QuotedList(copies, false);
    return std::string(capital) + (one ? "copy" : "copies");
  };
  // The sentence ends with ";" when a by-hand part follows, which then starts with a lower-case
  // "the".
  if (!made.empty()) text += " The next save of the file that finishes removes " + which(made, "the ") + (byHand.empty() ? "." : ";");
  if (!byHand.empty()) {
    text += " " + which(byHand, made.empty() ? "The " : "the ") + " may be removed by hand once " +
            (byHand.size() == 1 ? "it is" : "they are") + " no longer needed.";
  }
  return text;
}

void TellLeftBackups(const std::string& path) {
  const std::vector<plat::LeftBackup> backups = plat::FindLeftBackups(path);
  if (!backups.empty()) plat::MsgBox(LeftBackupsMessage(path, backups), plat::vbExclamation, plat::kAppTitle);
}

bool LoadFile(ProjectRecord& record, ProjectWindowState& window, std::string& caption, const std::string& windowName) {
  StandardHandler handler(windowName + " - LoadFile");
  // Everything is read and checked before anything of the open project changes.
  std::string bytes;
  // At most MaxFileSize + 1 bytes are read, which is enough for ProjectFileProblem to refuse an
  // oversized file without reading all of it.
  if (!handler.Step([&] { bytes = plat::ReadFileStart(window.FileName, L::MaxFileSize + 1); })) return false;

  // Screening first makes sure UnpackProjectFile's assumption holds.
  const std::string problem = ProjectFileProblem(AsBytes(bytes));
  if (!problem.empty()) {
    plat::MsgBox("The project file \"" + window.FileName + "\" cannot be opened:\r" + problem + ".",
                 plat::vbExclamation, plat::kAppTitle);
    return false;
  }
  ProjectFileContents contents;
  // ZORCVS from the tools library can still raise, so unpacking runs as its own handled step.
  if (!handler.Step([&] { contents = UnpackProjectFile(AsBytes(bytes)); })) return false;
  // The correction is made on the unpacked copy, before the copy replaces anything.
  FixLevelLoadHeights(contents.Record);

  // The open project changes only from this point on.
  record = std::move(contents.Record);
  window.AisleWidths = std::move(contents.AisleWidths);
  window.FlueWidths = std::move(contents.FlueWidths);
  window.RowDeleted = std::move(contents.RowDeleted);
  caption = ProjectNameCaption(window, record.ProjectName);
  window.SaveChangesRequired = false;
  window.RecalculateRequired = kRecalculate;
  // A few bytes after the last whole item (a copy cut short, a tool's padding) do not stop the
  // project from opening, but the user learns that they were left out.
  if (const size_t stray = StrayBytes(bytes.size()); stray > 0) {
    const char* const rest = stray == 1 ? " byte that makes no whole entry; it was ignored."
                                        : " bytes that make no whole entry; they were ignored.";
    plat::MsgBox("The project file \"" + window.FileName + "\" ends with " + plat::NumberText(static_cast<long long>(stray)) + rest,
                 plat::vbInformation, plat::kAppTitle);
  }
  return true;
}

bool SaveFile(ProjectRecord& record, ProjectWindowState& window, const std::string& windowName) {
  // An empty FileName raises errBadFileName inside SaveFileAs and ends as a failed save.
  return SaveFileAs(record, window, window.FileName, windowName);
}

bool SaveFileAs(ProjectRecord& record, ProjectWindowState& window, std::string path, const std::string& windowName) {
  StandardHandler handler(windowName + " - SaveFile");
  // The count in the file is the raised one; it stays at its highest value rather than wrap.
  ProjectRecord saved = record;
  if (saved.SaveCount < kHighestSaveCount) ++saved.SaveCount;
  std::error_code error;
  // symlink_status counts a dangling link as an existing file. The error_code overload keeps the
  // check from throwing; a status it cannot read counts as not existing.
  const bool existed = !path.empty() && std::filesystem::exists(std::filesystem::symlink_status(path, error));
  // Filled by the catch blocks with the error that stopped the write; read only when the step
  // failed.
  plat::RuntimeError failure(0, "");
  bool incomplete = false;
  const bool written = handler.Step([&] {
    // Each catch records the error and rethrows it, so the handler still sees it and can offer
    // Retry. IncompleteFileError is caught before the catch-all so that its case is recognised.
    try {
      if (path.empty()) plat::Raise(plat::errBadFileName);
      plat::ReplaceFile(path, PackProjectFile(saved, window.AisleWidths, window.FlueWidths, window.RowDeleted));
    } catch (const plat::IncompleteFileError& error) {
      failure = error;
      incomplete = true;
      throw;
    } catch (...) {
      // AsRuntimeError turns any other exception into an error with a description for the message.
      failure = AsRuntimeError(std::current_exception());
      throw;
    }
  });
  if (!written) {
    plat::MsgBox(NotSavedMessage(path, existed, incomplete, failure.description()), plat::vbExclamation, plat::kAppTitle);
    return false;
  }
  // Only after a successful write do the record and the window take the new count and name.
  record.SaveCount = saved.SaveCount;
  window.FileName = path;
  window.SaveChangesRequired = false;
  return true;
}

}  // namespace bym
