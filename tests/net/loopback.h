// The tests' loopback HTTP(S) server (loopback_server.py), started and
// stopped by the test that uses it.
#pragma once

#include <string>
#include <vector>

namespace loopback {

struct Request {
    std::string method;  // GET or HEAD
    std::string path;    // as sent, options segment included
    std::string range;   // the Range header, "-" without one
    std::string status;  // the answer's status ("stall" when none was sent)
    long bytes = 0;      // body bytes sent
    bool authorized = false;
};

struct Options {
    std::string cert, key;  // HTTPS with this certificate and key
    int max_requests = 20000;
    int max_seconds = 120;
    int delay_ms = 0;  // waited before every answer
};

class Server {
public:
    // Serves the files below `root` on 127.0.0.1, on a free port.
    explicit Server(const std::string &root, const Options &options = Options());
    ~Server();
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;

    // "http://127.0.0.1:PORT" (https for a TLS server); empty if the
    // server did not start.
    const std::string &url() const { return url_; }
    // Every request so far, in order.
    std::vector<Request> requests() const;

private:
    int pid_ = -1;
    std::string dir_, url_;
};

// Makes a self-signed certificate for 127.0.0.1 (cert.pem, key.pem in
// `dir`) with the openssl command; false if it could not.
bool make_certificate(const std::string &dir);

}  // namespace loopback
