// The build's own settings (web sites, version), read from the files CMake generated beside
// the program, so the tests follow whatever the build was configured with.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';

import { PROGRAM } from './desktop.mjs';

function setting(text, name) {
  const match = text.match(new RegExp(`${name} = "([^"]*)"`));
  if (!match) throw new Error(`no ${name} in the generated build settings`);
  return match[1];
}

const header = readFileSync(join(dirname(PROGRAM), 'generated/build_settings.h'), 'utf8');
const release = readFileSync(join(dirname(PROGRAM), 'generated/release_settings.cpp'), 'utf8');
export const WEB_SITE = setting(header, 'web_site');
export const PARTNER_SITE = setting(header, 'partner_site');
export const VERSION = setting(release, 'version');
export const UPDATE_ENDPOINT = setting(release, 'update_endpoint');
export const IDENTIFIER = setting(header, 'identifier');

/** The two hosts a webhook link may name. */
export const WEBHOOK_HOSTS = (() => {
  const match = header.match(/webhook_hosts = \{\s*"([^"]*)",\s*"([^"]*)"\s*\}/);
  if (!match) throw new Error('no webhook_hosts in the generated build settings');
  return [match[1], match[2]];
})();
