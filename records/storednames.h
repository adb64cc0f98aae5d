#pragma once
// Names the program's files hold (project and user names in a project file, equipment names in
// the equipment table) are stored in the files' code page, Windows-1252, where a character the
// code page lacks would become "?". The windows where such a name is typed tell the user which
// characters of it cannot be stored, or that it is too long for its field, before anything is
// stored.
#include <string>
#include <string_view>

namespace bym {

// What holds a name, for the message.
inline constexpr std::string_view kProjectFileHolds = "The project file";
inline constexpr std::string_view kEquipmentTableHolds = "The equipment table";

// The message for a name with characters `holder` cannot store, naming each of them with its
// code ("倉" (U+5009)); empty when it can store them all.
std::string NameCharactersRefusal(std::string_view name, std::string_view holder);

// The message for a name that `holder` cannot store whole: characters it cannot store (as
// above), or more characters than its field of `width` keeps, which would be cut off (blanks at
// its end are not counted: the field is padded with them); empty when it stores the name whole.
std::string StoredNameRefusal(std::string_view name, std::string_view holder, size_t width);

// The message for a font name `holder` cannot store whole, which would name another font or
// none once cut or changed; empty when it stores the name whole.
std::string FontNameRefusal(std::string_view name, std::string_view holder, size_t width);

// A name the field of `width` stores whole (StoredNameRefusal is empty), as the field holds it:
// padded with blanks to `width` characters of the code page, which a UTF-8 name may take more
// bytes than.
std::string PaddedName(std::string_view name, size_t width);

}  // namespace bym
