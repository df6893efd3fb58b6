#pragma once
// The program's first and last step.
namespace ormbel {

// The entry program: runs the start-up routine with "HideWindowOnStartup" and returns its status.
int testormbelmain(int argc, char** argv);

} // namespace ormbel
