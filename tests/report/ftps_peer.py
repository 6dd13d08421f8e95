#!/usr/bin/python3
"""FTP server for the crash report tests, on 127.0.0.1 with an ephemeral port.

Prints "PORT <n>" once it listens. One account, whose files land in --root. With --cert
the server speaks explicit TLS and refuses to go on without it (control and data);
without it, it is a plain FTP server that knows nothing of TLS; with --clear-data it
speaks TLS on the control connection but refuses to protect data connections. Every
command it receives is appended to --journal by its name alone (never its argument), so a
test can tell whether a login was attempted.
"""
import argparse
import logging

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--journal", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--clear-data", action="store_true")
    args = parser.parse_args()
    logging.basicConfig(level=logging.ERROR)

    def journal(line):
        with open(args.journal, "a") as out:
            out.write(line + "\n")

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elradfmw")

    base = TLS_FTPHandler if args.cert else FTPHandler

    class Handler(base):
        def pre_process_command(self, line, cmd, arg):
            journal(cmd)
            return super().pre_process_command(line, cmd, arg)

        if args.clear_data:
            def ftp_PROT(self, line):
                if line.upper() == "P":
                    self.respond("536 Only clear data connections.")
                else:
                    super().ftp_PROT(line)

    Handler.authorizer = authorizer
    if args.cert:
        Handler.certfile = args.cert
        Handler.keyfile = args.key
        Handler.tls_control_required = True
        Handler.tls_data_required = not args.clear_data

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
