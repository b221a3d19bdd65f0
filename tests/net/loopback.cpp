/*
 * Runs a Python server as a child process for the lifetime of a Server object and reads back the
 * requests it logs. Parent and child share only a temporary directory, where the child leaves its
 * port number and its log. The constructor waits for the port before it sets the URL, so an empty
 * URL means the start failed. The destructor ends the child before it removes the directory.
 */
#include "loopback.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

#ifndef TAVO_LOOPBACK_SERVER
#error "TAVO_LOOPBACK_SERVER must name loopback_server.py"
#endif

namespace loopback {

Server::Server(const std::string &root, const Options &options) {
    char dir[] = "/tmp/tavo-loopback-XXXXXX";
    if (mkdtemp(dir) == nullptr) return;
    dir_ = dir;
    std::string port_file = dir_ + "/port", log = dir_ + "/requests.log";
    std::vector<std::string> args = {"python3", TAVO_LOOPBACK_SERVER, "--root", root, "--port-file", port_file,
                                     "--log", log, "--max-requests", std::to_string(options.max_requests),
                                     "--max-seconds", std::to_string(options.max_seconds),
                                     "--delay-ms", std::to_string(options.delay_ms)};
    if (!options.cert.empty()) {
        args.insert(args.end(), {"--tls", options.cert, options.key});
    }
    // Flushed before the fork so that the child holds no copy of pending stdio output.
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) {
        std::vector<char *> argv;
        for (std::string &a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp("python3", argv.data());
        // Reached only if exec fails; _exit keeps the child from running the test program's exit
        // handlers.
        _exit(127);
    }
    pid_ = child;
    // Polls for at most about 5 s (200 tries of 25 ms); after that the URL stays empty, but pid_
    // is kept for the destructor to stop the child.
    for (int i = 0; i < 200; i++) {
        std::ifstream in(port_file);
        int port = 0;
        if (in >> port && port > 0) {
            url_ = (options.cert.empty() ? "http://127.0.0.1:" : "https://127.0.0.1:") + std::to_string(port);
            return;
        }
        if (waitpid(pid_, nullptr, WNOHANG) == pid_) {
            // The child has exited and been reaped, so its pid must not be signalled later.
            pid_ = -1;
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

Server::~Server() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) {
        std::string command = "rm -rf '" + dir_ + "'";
        if (std::system(command.c_str()) != 0) {
        }
    }
}

std::vector<Request> Server::requests() const {
    std::vector<Request> list;
    std::ifstream in(dir_ + "/requests.log");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Request r;
        std::string auth;
        std::getline(fields, r.method, '\t');
        std::getline(fields, r.path, '\t');
        std::getline(fields, r.range, '\t');
        std::getline(fields, r.status, '\t');
        // The first four fields end at tabs and may hold spaces; these two are split on
        // whitespace.
        fields >> r.bytes >> auth;
        r.authorized = auth == "auth";
        list.push_back(r);
    }
    return list;
}

bool make_certificate(const std::string &dir) {
    std::string command = "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
                          " -addext subjectAltName=IP:127.0.0.1 -keyout '" + dir + "/key.pem' -out '" +
                          dir + "/cert.pem' > /dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

}  // namespace loopback
