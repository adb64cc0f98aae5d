#pragma once
// The defaults for new projects: "Defaults.BYM" beside the program, a file of 3756-byte records
// whose record 1 is one packed project record. The parameters editor writes it; a new project
// reads it back. Where the program's folder may not be written (an installed program), the file
// is the user's own copy in their data folder, which is then read first (plat::WriteProgramFile).
#include <string>

#include "records/projectrecord.h"

namespace bym {

inline constexpr const char* kDefaultsFileName = "Defaults.BYM";

// The defaults file to read: the user's copy when there is one, else the one beside the program.
std::string DefaultsFilePath();

// Writing record 1, in the three steps of a random-access file (so "retry" and "ignore" make
// sense for each): what the file holds now (nothing when there is no file), that content with
// `record` as record 1 (whatever lies beyond record 1 stays), and the new content put in place
// of the defaults file through a temporary file beside it, so a failure leaves the old file as
// it was. The first and the last raise the run-time error of a file that cannot be read or
// written; the last returns the path it wrote.
std::string ReadDefaultsFile(const std::string& path);
void PutRecordOne(std::string& bytes, const ProjectRecord& record);
std::string ReplaceDefaultsFile(const std::string& bytes);

}  // namespace bym
