#pragma once

#include "factory/commands/AbstractCommand.h"

#include <wx/datetime.h>

namespace Dravnel::Core
{

class CatalogItem;
class NetworkSettings;
class Session;

/// The first command of a site workflow (type 1): takes the site's parser script, keeps the
/// workflow's site session fresh by fetching the start page when the session expired or is
/// broken, and, for a refresh of one offer, hands the offer's detail page or photos to the
/// next command, after reading the pictures of values (a phone number) that the offer was
/// stored without.
///
/// Threads: runs on a workflow thread; the session is shared with the workflow's pool
/// workers and read and changed only under its own lock.
class InitialCommand : public AbstractCommand
{
public:
    explicit InitialCommand(CommandData* commandData);
    bool Stop() override;

    /// True when now is at or after `start` plus `minutes`.
    static bool IsCorruptSession(int minutes, const wxDateTime& start);

protected:
    bool OnExecuting() override;

private:
    bool DoInitSession();
    /// Whether the session must be renewed; initialises a session never used before.
    bool IsSessionCorrupted(Session* session);
    /// Fetches the start page once, repeating time-outs and I/O errors (three tries in all).
    bool DownloadSessionId(Session* session);
    /// The next command's input for a refresh of one offer.
    bool InitInputData();
    /// Asks again the pictures of values the offer was stored without, reads them into the
    /// offer and stores it; a picture still not given stays to be asked at a later start, or
    /// is given up (`RefusedFiles`).
    void ReadPicturesLater(CatalogItem& offer);
    /// The text of a string constant, empty when missing.
    wxString ConstText(const wxString& name) const;
    /// "site / request" for the informer.
    wxString RequestTitle() const;
};

} // namespace Dravnel::Core
