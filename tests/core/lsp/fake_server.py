#!/usr/bin/env python3
# A scripted language server for the client tests: it speaks Content-Length
# framed JSON-RPC on its standard streams and does what its flags and the
# test's "test/..." requests tell it.
#
# Flags: --encoding=utf-8|utf-16|utf-32  position unit it picks (default utf-16)
#        --silent          never answers initialize
#        --init-error      answers initialize with an error
#        --linger          ignores "exit" and keeps running
#        --stderr=N        writes N bytes to standard error at start
#        --bad-header      answers initialize with a header lacking Content-Length
#        --exit-at-start=N exits with status N before reading anything
#        --log=PATH        appends every message it receives to PATH, one JSON a line
#        --diagnose        publishes one diagnostic "planted" at 0:0-0:1 with the
#                          version of every didOpen and didChange
#        --sync=N          the text document sync kind it asks for (default 2)
#        --save            asks for didSave with the text
#        --file-ops        asks to hear of created, renamed and deleted .rs files
#        --watch=GLOB      registers a file watcher for GLOB once initialized
#        --semantic        offers semantic tokens (types function, variable,
#                          keyword; modifiers readonly, static) with deltas: the
#                          first word of every line is a function; a delta
#                          answer changes nothing, or with --bad-delta reaches
#                          past the end of the array
#        --signatures      offers signature help triggered by "(": two
#                          signatures, the second parameter of the first active
# Hover answers Markdown naming the position asked about.
import json
import os
import signal
import subprocess
import sys

flags = dict(a.split("=", 1) if "=" in a else (a, "") for a in sys.argv[1:])
encoding = flags.get("--encoding", "utf-16")
out = sys.stdout.buffer
inp = sys.stdin.buffer
received = []
documents = {}


def write_raw(data):
    out.write(data)
    out.flush()


def send(obj):
    body = json.dumps(obj).encode("utf-8")
    write_raw(b"Content-Length: %d\r\n\r\n" % len(body) + body)


def read_message():
    length = None
    while True:
        line = inp.readline()
        if not line:
            return None
        line = line.rstrip(b"\r\n")
        if not line:
            break
        name, _, value = line.partition(b":")
        if name.strip().lower() == b"content-length":
            length = int(value.strip())
    body = inp.read(length)
    return json.loads(body.decode("utf-8"))


def offset(text, line, character):
    # The index in `text` of a protocol position counted in `encoding`.
    lines = text.split("\n")
    start = sum(len(l) + 1 for l in lines[:line])
    row = lines[line] if line < len(lines) else ""
    if encoding == "utf-32":
        return start + character
    codec = "utf-8" if encoding == "utf-8" else "utf-16-le"
    unit = 1 if encoding == "utf-8" else 2
    count = 0
    for i, ch in enumerate(row):
        if count >= character:
            return start + i
        count += len(ch.encode(codec)) // unit
    return start + len(row)


def apply_change(text, change):
    if "range" not in change:
        return change["text"]
    r = change["range"]
    a = offset(text, r["start"]["line"], r["start"]["character"])
    b = offset(text, r["end"]["line"], r["end"]["character"])
    return text[:a] + change["text"] + text[b:]


def on_request(msg):
    method, params, mid = msg["method"], msg.get("params"), msg["id"]
    if method == "initialize":
        if "--silent" in flags:
            return
        if "--init-error" in flags:
            send({"jsonrpc": "2.0", "id": mid, "error": {"code": 1, "message": "no"}})
            return
        if "--bad-header" in flags:
            write_raw(b"Content-Type: x\r\n\r\n{}")
            return
        sync = {"openClose": True, "change": int(flags.get("--sync", "2"))}
        if "--save" in flags:
            sync["save"] = {"includeText": True}
        caps = {"positionEncoding": encoding, "textDocumentSync": sync,
                "hoverProvider": True, "completionProvider": {"triggerCharacters": ["."]}}
        if "--semantic" in flags:
            caps["semanticTokensProvider"] = {
                "legend": {"tokenTypes": ["function", "variable", "keyword"],
                           "tokenModifiers": ["readonly", "static"]},
                "full": {"delta": True}}
        if "--signatures" in flags:
            caps["signatureHelpProvider"] = {"triggerCharacters": ["("]}
        if "--file-ops" in flags:
            rs = {"filters": [{"pattern": {"glob": "**/*.rs"}}]}
            caps["workspace"] = {"fileOperations": {"didCreate": rs, "didRename": rs,
                                                    "didDelete": rs}}
        send({"jsonrpc": "2.0", "id": mid, "result": {"capabilities": caps,
                                                       "serverInfo": {"version": "1"}}})
    elif method == "shutdown":
        send({"jsonrpc": "2.0", "id": mid, "result": None})
    elif method == "textDocument/hover":
        pos = params["position"]
        send({"jsonrpc": "2.0", "id": mid, "result": {"contents": {
            "kind": "markdown",
            "value": "**hover** at %d:%d" % (pos["line"], pos["character"])}}})
    elif method == "textDocument/signatureHelp":
        send({"jsonrpc": "2.0", "id": mid, "result": {
            "signatures": [
                {"label": "f(a, b)", "documentation": "Adds.",
                 "parameters": [{"label": [2, 3]}, {"label": [5, 6], "documentation": "The b."}]},
                {"label": "f(x)", "parameters": [{"label": [2, 3]}]}],
            "activeSignature": 0, "activeParameter": 1}})
    elif method == "textDocument/semanticTokens/full":
        send({"jsonrpc": "2.0", "id": mid, "result": {
            "resultId": "1", "data": first_words(documents.get(params["textDocument"]["uri"], ""))}})
    elif method == "textDocument/semanticTokens/full/delta":
        edits = [{"start": 1000, "deleteCount": 1, "data": []}] if "--bad-delta" in flags else []
        send({"jsonrpc": "2.0", "id": mid, "result": {"resultId": "2", "edits": edits}})
    elif method == "test/received":
        send({"jsonrpc": "2.0", "id": mid, "result": received})
    elif method == "test/text":
        send({"jsonrpc": "2.0", "id": mid, "result": documents.get(params["uri"])})
    elif method == "test/send":
        # Sends each given message to the client as it is.
        for m in params["messages"]:
            send(m)
        send({"jsonrpc": "2.0", "id": mid, "result": None})
    elif method == "test/raw":
        write_raw(params["raw"].encode("latin-1"))
    elif method == "test/spawn":
        child = subprocess.Popen(["sleep", "1000"], stdin=subprocess.DEVNULL,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        send({"jsonrpc": "2.0", "id": mid, "result": child.pid})
    elif method == "test/exit":
        sys.stderr.write(params.get("stderr", ""))
        sys.stderr.flush()
        os._exit(params["code"])
    elif method == "test/signal":
        os.kill(os.getpid(), params["signal"])
    elif method == "test/close-stdout":
        out.close()
        os.close(1)
    else:
        send({"jsonrpc": "2.0", "id": mid, "result": params})


def first_words(text):
    # Relative tokens: the leading word of every line, as a function.
    data = []
    previous = 0
    for number, line in enumerate(text.split("\n")):
        word = 0
        while word < len(line) and (line[word].isalnum() or line[word] == "_"):
            word += 1
        if word:
            data += [number - previous, 0, word, 0, 0]
            previous = number
    return data


def log(msg):
    if "--log" in flags:
        with open(flags["--log"], "a") as f:
            f.write(json.dumps(msg) + "\n")


def diagnose(uri, version):
    if "--diagnose" not in flags:
        return
    send({"jsonrpc": "2.0", "method": "textDocument/publishDiagnostics",
          "params": {"uri": uri, "version": version, "diagnostics": [
              {"range": {"start": {"line": 0, "character": 0},
                         "end": {"line": 0, "character": 1}},
               "severity": 2, "message": "planted", "source": "fake"}]}})


def main():
    if "--exit-at-start" in flags:
        os._exit(int(flags["--exit-at-start"]))
    if "--stderr" in flags:
        sys.stderr.write("e" * (int(flags["--stderr"]) - 5) + "tail\n")
        sys.stderr.flush()
    while True:
        msg = read_message()
        if msg is None:
            return
        received.append(msg)
        log(msg)
        method = msg.get("method")
        if method is None:
            continue
        if "id" in msg:
            on_request(msg)
        elif method == "exit":
            if "--linger" in flags:
                continue
            sys.exit(0)
        elif method == "initialized" and "--watch" in flags:
            send({"jsonrpc": "2.0", "id": "w1", "method": "client/registerCapability",
                  "params": {"registrations": [{"id": "watch", "method":
                      "workspace/didChangeWatchedFiles", "registerOptions": {
                          "watchers": [{"globPattern": flags["--watch"]}]}}]}})
        elif method == "textDocument/didOpen":
            doc = msg["params"]["textDocument"]
            documents[doc["uri"]] = doc["text"]
            diagnose(doc["uri"], doc["version"])
        elif method == "textDocument/didChange":
            uri = msg["params"]["textDocument"]["uri"]
            for change in msg["params"]["contentChanges"]:
                documents[uri] = apply_change(documents[uri], change)
            diagnose(uri, msg["params"]["textDocument"]["version"])


main()
