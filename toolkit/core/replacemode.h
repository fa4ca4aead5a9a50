// SPDX-License-Identifier: MIT
#pragma once

// What a save does when its path is already taken.
enum class TReplaceMode
{
    // An existing regular file is replaced (a symbolic link is followed to it and stays, where
    // the link may be trusted); anything else at the path (folder, device, named pipe, socket, a
    // dangling link) is refused.
    ReplaceExisting,
    // The copy takes the name only if the name is still free at that moment; otherwise the
    // save is dropped with TFileExistsError. A dangling symbolic link counts as taken.
    KeepExisting,
    // As ReplaceExisting, but only the very file the image was loaded from is replaced: when
    // the path leads to another file by the time of the save (the file was swapped, a link at
    // the path points elsewhere), nothing is written and TFileChangedError tells so.
    ReplaceLoadedFile,
};
