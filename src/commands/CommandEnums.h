#pragma once

namespace Dravnel::Core::CommandEnums
{

/// The outcome of a page check, kept in a worker result when it is not valid.
enum UserMessageType : int
{
    USER_MESSAGE_VALID = 0,
    USER_MESSAGE_SEARCH_CRITERIA_FUZZY = 1,
    USER_MESSAGE_SEARCH_DATA_NOT_FOUND = 2,
    USER_MESSAGE_PAGE_NOT_FOUND = 3,
    USER_MESSAGE_CONTENT_EXPIRED = 4,
    USER_MESSAGE_EMPTY_CONTENT = 5,
    USER_MESSAGE_SCRIPT_MISSING = 6
};

/// What the download HTML command fetches (its constant "TypePage").
enum DownloadTypePage : int
{
    DOWNLOAD_CATALOG_PAGE = 0,
    DOWNLOAD_DETAIL_PAGES = 1
};

/// What a file download is for: the list picture, photos, or another file.
enum CmdDownloadFileType : int
{
    DOWNLOAD_FILE_CATALOG_IMAGE = 0,
    DOWNLOAD_FILE_IMAGE = 1,
    DOWNLOAD_FILE_BIG_IMAGE = 2,
    DOWNLOAD_FILE_ARCHIVE = 3,
    DOWNLOAD_FILE_DOCUMENT = 4
};

} // namespace Dravnel::Core::CommandEnums
