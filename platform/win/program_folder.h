#pragma once

// The program folder: the working folder that holds a program's settings,
// network file, logs, charts and user objects. It is $<ENV> when that is
// set, else ~/.local/share/<program>, and it is seeded on first start from
// the bundled defaults: files the folder lacks are copied in, files the
// user already has are never touched.

#include <filesystem>
#include <string>
#include <string_view>

namespace win {

struct ProgramFolderRule {
    const char* programName;
    const char* envVar;
};
inline constexpr ProgramFolderRule kPelvo3Folder{"pelvo3", "PELVO3_HOME"};
inline constexpr ProgramFolderRule kTranslatorFolder{"OrdanTranslator", "ORDANTRANSLATOR_HOME"};

// $envVar when set and not empty, else ~/.local/share/<programName>; empty
// when neither the variable nor a home folder is known.
std::filesystem::path ResolveProgramFolder(const std::string& programName, const std::string& envVar);

// Creates the folder when missing and copies into it every file (sub-folders
// included) of defaults that it does not have yet. A missing defaults folder
// is no error. False when the folder cannot be created or a copy fails.
bool SeedProgramFolder(const std::filesystem::path& folder, const std::filesystem::path& defaults);

// Resolve, create and seed, and remove the temporaries of file replacements
// that a killed process left; empty when the folder cannot be had.
std::filesystem::path PrepareProgramFolder(const std::string& programName, const std::string& envVar,
                                           const std::filesystem::path& defaults);

// Path of the running executable; empty when unknown.
std::filesystem::path ExecutableFile();

// The bundled defaults near an executable: <exe dir>/../../data/defaults in
// the build tree, <exe dir>/../share/<programName>/defaults when installed.
// Empty when neither exists.
std::filesystem::path FindDefaultsFolder(const std::filesystem::path& exeFile, const std::string& programName);

// The program folder of this process, set once at start-up. Until it is
// set, the current directory stands for it.
void SetProgramFolder(const std::filesystem::path& folder);
std::filesystem::path ProgramFolder();
// False until SetProgramFolder was given a folder: files the program keeps
// for itself must not then land in the current directory.
bool ProgramFolderSet();

// A file named the Windows way, relative to the program folder: "Log\x.txt"
// and "\Color\Monitor.cfg" (a leading backslash also means the program
// folder) become <folder>/Log/x.txt and <folder>/Color/Monitor.cfg. A path
// that is already an absolute POSIX path ("/...") is kept as it is.
std::filesystem::path ProgramPath(const std::filesystem::path& folder, std::string_view windowsPath);
std::filesystem::path ProgramPath(std::string_view windowsPath);

}  // namespace win
