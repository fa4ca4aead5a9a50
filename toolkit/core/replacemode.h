#pragma once

// What a save does when its path is already taken.
enum class TReplaceMode
{
    // An existing regular file is replaced (a symbolic link is followed to it and stays);
    // anything else at the path (folder, device, named pipe, socket) is refused.
    ReplaceExisting,
    // The copy takes the name only if the name is still free at that moment; otherwise the
    // save is dropped with TFileExistsError. A dangling symbolic link counts as taken.
    KeepExisting,
};
