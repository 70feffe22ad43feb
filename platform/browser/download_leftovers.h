#pragma once

#include <QString>

namespace platform {

// What unfinished downloads leave on disk: the engine fetches a file into a temporary
// file of its own while the user is still choosing where to save it, then into
// "<file>.download" beside the chosen file. All of it goes on every way the program
// ends: a clean exit, exit() from deep inside, a termination signal, a fatal error.

// Gives the engine a temporary folder of the program's own, so that everything it
// keeps there can be found and removed, also when the process ends through exit(). Call
// before the engine starts.
void give_engine_a_scratch_folder();

// A transfer under way writes into `path`.
void add_partial_file(const QString& path);

// The transfer has ended: its partial file is removed if it is still there (it is not
// once the transfer has completed) and forgotten.
void end_partial_file(const QString& path);

// Removes every partial file and the scratch folder. Safe on any thread, also while the
// program is failing.
void remove_download_leftovers();

}  // namespace platform
