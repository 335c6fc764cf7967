#pragma once

// The points between a save's steps on the disk, where a test may end the process to see that
// what each step leaves can be read. Nothing happens there unless a test has set a hook.
namespace trenvik::SaveSteps {

using Hook = void (*)();

// Called at each point from now on; nullptr for none.
void SetHook(Hook hook);

// One step done.
void Passed();

} // namespace trenvik::SaveSteps
