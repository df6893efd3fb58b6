#!/usr/bin/python3
"""Loopback SMTP server for the mail tests (aiosmtpd).

Prints "READY <port>" once it listens. Every message it accepts is stored as
<maildir>/<n>.eml (the raw data as received, dot-unstuffed) and <n>.json (the
envelope plus the message parsed back with the email package: decoded headers,
subject and text body), so the C++ tests can compare what arrived.
"""
import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--maildir", required=True)
    p.add_argument("--user", help="account that AUTH accepts (enables AUTH)")
    p.add_argument("--password", default="")
    p.add_argument("--require-auth", action="store_true")
    p.add_argument("--refuse-rcpt", action="append", default=[],
                   help="address refused at RCPT TO with 550")
    p.add_argument("--refuse-data-for", action="append", default=[],
                   help="refuse the message at end of data when it is for this address")
    p.add_argument("--delay-greeting", type=float, default=0.0)
    p.add_argument("--delay-data", type=float, default=0.0,
                   help="seconds to wait before answering the end of data")
    p.add_argument("--tls", choices=["none", "starttls", "implicit"], default="none")
    p.add_argument("--cert")
    p.add_argument("--key")
    return p.parse_args()


class Store:
    def __init__(self, args):
        self.args = args
        self.count = 0
        os.makedirs(args.maildir, exist_ok=True)

    def save(self, session, envelope):
        self.count += 1
        raw = envelope.original_content or b""
        base = os.path.join(self.args.maildir, "%03d" % self.count)
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        parsed = email.message_from_bytes(raw, policy=email.policy.default)
        body_part = parsed.get_body(preferencelist=("plain", "html"))
        body = body_part.get_content() if body_part is not None else ""
        parts = []
        if parsed.is_multipart():
            for part in parsed.iter_parts():
                content = part.get_content()
                parts.append({
                    "content_type": part.get_content_type(),
                    "filename": part.get_filename() or "",
                    "content": content if isinstance(content, str) else content.hex(),
                })
        data = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "authenticated": bool(session.authenticated),
            "login": session.auth_data.login.decode("utf-8", "replace")
                     if isinstance(session.auth_data, LoginPassword) else "",
            "headers": [[k, str(v)] for k, v in parsed.items()],
            "subject": str(parsed.get("subject", "")),
            "content_type": parsed.get_content_type(),
            "charset": parsed.get_content_charset() or "",
            "body": body.replace("\r\n", "\n"),
            "parts": parts,
            "defects": [type(d).__name__ for d in parsed.defects],
        }
        tmp = base + ".json.tmp"
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False)
        os.replace(tmp, base + ".json")


class Handler:
    def __init__(self, args, store):
        self.args = args
        self.store = store

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in (a.lower() for a in self.args.refuse_rcpt):
            return "550 5.1.1 No such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.args.delay_data:
            await asyncio.sleep(self.args.delay_data)
        refused = {a.lower() for a in self.args.refuse_data_for}
        if any(r.lower() in refused for r in envelope.rcpt_tos):
            return "554 5.6.0 Message content refused"
        self.store.save(session, envelope)
        return "250 Message accepted for delivery"


class DelayedSMTP(SMTP):
    delay = 0.0

    async def _handle_client(self):
        if self.delay:
            await asyncio.sleep(self.delay)
        await super()._handle_client()


def make_authenticator(args):
    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        return AuthResult(success=ok, handled=False, auth_data=auth_data)
    return authenticator


async def main():
    args = parse_args()
    store = Store(args)
    handler = Handler(args, store)
    context = None
    if args.tls != "none":
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    DelayedSMTP.delay = args.delay_greeting

    def factory():
        kwargs = dict(hostname="peer.test", auth_require_tls=args.tls == "starttls",
                      auth_required=args.require_auth)
        if args.user is not None:
            kwargs["authenticator"] = make_authenticator(args)
        if args.tls == "starttls":
            kwargs["tls_context"] = context
            kwargs["require_starttls"] = True
        return DelayedSMTP(handler, **kwargs)

    loop = asyncio.get_running_loop()
    server = await loop.create_server(
        factory, "127.0.0.1", args.port,
        ssl=context if args.tls == "implicit" else None)
    port = server.sockets[0].getsockname()[1]
    print("READY %d" % port, flush=True)
    asyncio.ensure_future(exit_with_parent())
    async with server:
        await server.serve_forever()


async def exit_with_parent():
    # A test that dies without stopping us must not leave a server behind.
    parent = os.getppid()
    while os.getppid() == parent:
        await asyncio.sleep(1)
    os._exit(0)


if __name__ == "__main__":
    try:
        asyncio.run(main())
    except KeyboardInterrupt:
        pass
