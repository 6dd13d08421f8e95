#!/usr/bin/python3
"""SMTP server for the mailer tests, on 127.0.0.1 with an ephemeral port.

Prints "PORT <n>" once it listens. Every message it accepts is written to the output
folder as message-<n>.eml (the bytes as received) and message-<n>.json (envelope and
session facts); every STARTTLS and AUTH command is appended to commands.log.
"""
import argparse
import asyncio
import json
import logging
import os
import ssl
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class RecordingSMTP(SMTP):
    # The prompts that common servers send (aiosmtpd's own differ, and Poco's AUTH LOGIN
    # answers only these).
    AuthLoginUsernameChallenge = "Username:"
    AuthLoginPasswordChallenge = "Password:"

    def __init__(self, handler, journal, **kwargs):
        super().__init__(handler, **kwargs)
        self._journal = journal

    async def smtp_STARTTLS(self, arg):
        self._journal("STARTTLS")
        return await super().smtp_STARTTLS(arg)

    async def smtp_AUTH(self, arg):
        self._journal("AUTH " + (arg.split()[0] if arg else ""))
        return await super().smtp_AUTH(arg)


class Handler:
    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        base = os.path.join(self.folder, "message-%d" % self.count)
        with open(base + ".eml", "wb") as out:
            out.write(envelope.original_content)
        facts = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": session.ssl is not None,
            "authenticated": bool(session.authenticated),
        }
        with open(base + ".tmp", "w") as out:
            json.dump(facts, out)
        os.rename(base + ".tmp", base + ".json")
        return "250 OK"


def main():
    # aiosmtpd warns about its own use of a deprecated attribute.
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    logging.getLogger("mail.log").setLevel(logging.ERROR)
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user", default="")
    parser.add_argument("--password", default="")
    args = parser.parse_args()

    journal_path = os.path.join(args.out, "commands.log")

    def journal(line):
        with open(journal_path, "a") as out:
            out.write(line + "\n")

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login == args.user.encode()
              and auth_data.password == args.password.encode())
        # handled=False makes the server answer the failure itself (535).
        return AuthResult(success=ok, handled=False)

    tls = None
    if args.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    handler = Handler(args.out)

    def factory():
        return RecordingSMTP(handler, journal, hostname="peer.test", tls_context=tls,
                             authenticator=authenticator, auth_require_tls=True, loop=loop)

    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    print("PORT %d" % server.sockets[0].getsockname()[1], flush=True)
    loop.run_forever()


if __name__ == "__main__":
    main()
