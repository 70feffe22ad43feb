#pragma once

namespace platform::ui {

// SIGTERM (as at logout), SIGINT (Ctrl+C) and SIGHUP (its terminal gone) end the
// program as closing every window does: open dialogs are declined, downloads under way
// are cancelled and their files removed, and the message loop ends. Call once the
// application exists; a signal the program was started with ignored stays ignored.
void end_cleanly_on_termination_signals();

// Once everything has been cleaned up: when a termination signal ended the program, the
// process dies of that signal, as it would have without the clean-up, so that whoever
// started it sees why it ended. Otherwise returns.
void die_of_termination_signal();

}  // namespace platform::ui
