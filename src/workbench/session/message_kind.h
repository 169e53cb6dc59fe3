#pragma once

// The 76 kinds of message a window receives, numbered as the window's
// dispatch knows them, with the properties the inbox and the dispatch look at.

#include <cstdint>
#include <string_view>

namespace vem::workbench::session {

enum class MessageKind : std::uint8_t {
  TaskEvent = 0,
  RuntimeScanned,
  RuntimeCleaned,
  CatalogBuilt,
  CatalogRebuildNeeded,
  RipgrepDetected,
  SearchUpdate,
  BufferMatches,
  ReplacePlanned,
  ReplaceApplied,
  SearchHistoryCleared,  // 10
  ReplaceUndone,
  FolderPicked,
  ParentPicked,
  CloneAccountsLoaded,
  CloneOwnersLoaded,
  CloneReposLoaded,
  CloneProgress,
  CloneFinished,
  ProjectCreated,
  ClipboardText,  // 20
  PrimaryText,
  ClaudeDetected,
  McpRequest,
  BackgroundSessionChecked,
  FallbackFontLoaded,
  FontFamilyLoaded,
  GitHubStatusProbed,
  GitHubUpdate,
  GitTaskEvent,
  BaselineRead,  // 30
  MarksComputed,
  GitStatusLoaded,
  FileOpUpdate,
  Trashed,
  HistoryLoaded,
  RunTargetsFound,
  BranchesLoaded,
  BranchSwitched,
  BranchOpFinished,
  CommitInfoRead,  // 40
  CommitFinished,
  BranchReportLoaded,
  AgentReported,
  AndroidUpdate,
  TerminalTitle,
  TerminalOutput,
  TerminalExited,
  ShellMarkers,
  ProfileResolved,
  ProfileEditorResult,  // 50
  WatcherStarted,
  FilesChanged,
  LanguageServerEvent,
  FormatFinished,
  DirListed,
  ProjectSaveFailed,
  FileLoaded,
  WatchedFilesMatched,
  SemanticTokens,
  EditFilesRead,  // 60
  EditHeadRead,
  DocumentSaved,
  DiskChecked,
  RevisionCompared,
  ParseFinished,
  LargeFileIndexed,
  ImageDecoded,
  ReloadedWithEncoding,
  RunExited,
  RunEnvReady,  // 70
  RunTasksFound,
  DebugMessage,
  DebugClosed,
  TestsDiscovered,
  VitestReportRead,  // 75
};

inline constexpr std::size_t kMessageKinds = 76;

// The name of the kind as the logs show it.
std::string_view kind_name(MessageKind kind);

// The five kinds that also wake the host's controller: an agent task event, a
// request of the editor MCP server, an agent event, a terminal's end and a
// captured run's end.
constexpr bool wakes_controller(MessageKind kind) {
  return kind == MessageKind::TaskEvent || kind == MessageKind::McpRequest ||
         kind == MessageKind::AgentReported || kind == MessageKind::TerminalExited ||
         kind == MessageKind::RunExited;
}

// Kinds whose results belong to one opening of a project: they carry the
// project epoch current when their work started, and the dispatch drops them
// once the epoch moved on.
bool carries_epoch(MessageKind kind);

}  // namespace vem::workbench::session
