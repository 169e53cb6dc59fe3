#include "workbench/session/message_kind.h"

#include <array>

namespace vem::workbench::session {

namespace {

constexpr std::array<std::string_view, kMessageKinds> kNames = {
    "TaskEvent",
    "RuntimeScanned",
    "RuntimeCleaned",
    "CatalogBuilt",
    "CatalogRebuildNeeded",
    "RipgrepDetected",
    "SearchUpdate",
    "BufferMatches",
    "ReplacePlanned",
    "ReplaceApplied",
    "SearchHistoryCleared",
    "ReplaceUndone",
    "FolderPicked",
    "ParentPicked",
    "CloneAccountsLoaded",
    "CloneOwnersLoaded",
    "CloneReposLoaded",
    "CloneProgress",
    "CloneFinished",
    "ProjectCreated",
    "ClipboardText",
    "PrimaryText",
    "ClaudeDetected",
    "McpRequest",
    "BackgroundSessionChecked",
    "FallbackFontLoaded",
    "FontFamilyLoaded",
    "GitHubStatusProbed",
    "GitHubUpdate",
    "GitTaskEvent",
    "BaselineRead",
    "MarksComputed",
    "GitStatusLoaded",
    "FileOpUpdate",
    "Trashed",
    "HistoryLoaded",
    "RunTargetsFound",
    "BranchesLoaded",
    "BranchSwitched",
    "BranchOpFinished",
    "CommitInfoRead",
    "CommitFinished",
    "BranchReportLoaded",
    "AgentReported",
    "AndroidUpdate",
    "TerminalTitle",
    "TerminalOutput",
    "TerminalExited",
    "ShellMarkers",
    "ProfileResolved",
    "ProfileEditorResult",
    "WatcherStarted",
    "FilesChanged",
    "LanguageServerEvent",
    "FormatFinished",
    "DirListed",
    "ProjectSaveFailed",
    "FileLoaded",
    "WatchedFilesMatched",
    "SemanticTokens",
    "EditFilesRead",
    "EditHeadRead",
    "DocumentSaved",
    "DiskChecked",
    "RevisionCompared",
    "ParseFinished",
    "LargeFileIndexed",
    "ImageDecoded",
    "ReloadedWithEncoding",
    "RunExited",
    "RunEnvReady",
    "RunTasksFound",
    "DebugMessage",
    "DebugClosed",
    "TestsDiscovered",
    "VitestReportRead",
};

}  // namespace

std::string_view kind_name(MessageKind kind) {
  return kNames[static_cast<std::size_t>(kind)];
}

bool carries_epoch(MessageKind kind) {
  switch (kind) {
    case MessageKind::CatalogRebuildNeeded:
    case MessageKind::ReplaceUndone:
    case MessageKind::BackgroundSessionChecked:
    case MessageKind::GitHubStatusProbed:
    case MessageKind::GitHubUpdate:
    case MessageKind::GitTaskEvent:
    case MessageKind::BaselineRead:
    case MessageKind::GitStatusLoaded:
    case MessageKind::FileOpUpdate:
    case MessageKind::Trashed:
    case MessageKind::HistoryLoaded:
    case MessageKind::BranchesLoaded:
    case MessageKind::BranchSwitched:
    case MessageKind::BranchOpFinished:
    case MessageKind::CommitInfoRead:
    case MessageKind::CommitFinished:
    case MessageKind::BranchReportLoaded:
    case MessageKind::LanguageServerEvent:
    case MessageKind::FormatFinished:
    case MessageKind::DirListed:
    case MessageKind::FileLoaded:
    case MessageKind::WatchedFilesMatched:
    case MessageKind::SemanticTokens:
    case MessageKind::EditFilesRead:
    case MessageKind::EditHeadRead:
    case MessageKind::DocumentSaved:
    case MessageKind::DiskChecked:
    case MessageKind::LargeFileIndexed:
    case MessageKind::ImageDecoded:
    case MessageKind::ReloadedWithEncoding:
      return true;
    default:
      return false;
  }
}

}  // namespace vem::workbench::session
