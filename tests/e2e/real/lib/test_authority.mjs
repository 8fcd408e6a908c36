// A certificate authority made for one test with the openssl command, and a server certificate
// it signed for the given host names: the program trusts the authority through
// QUILLMAR_TEST_CA_FILE, so its certificate checks stay exactly as strict as in use.
import { execFile } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { join } from 'node:path';
import { promisify } from 'node:util';

const run = promisify(execFile);
const EC_KEY = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];

/** Writes the authority and a server certificate for `hosts` into `dir`; resolves with their paths. */
export async function makeTestAuthority(dir, hosts) {
  const caFile = join(dir, 'test-ca.pem');
  const caKey = join(dir, 'test-ca.key');
  const keyFile = join(dir, 'server.key');
  const certFile = join(dir, 'server.pem');
  const request = join(dir, 'server.csr');
  const extensions = join(dir, 'server.ext');
  await run('openssl', ['req', '-x509', ...EC_KEY, '-keyout', caKey, '-out', caFile, '-days', '2',
                        '-subj', '/CN=Quillmar test authority',
                        '-addext', 'basicConstraints=critical,CA:TRUE',
                        '-addext', 'keyUsage=critical,keyCertSign,cRLSign']);
  await run('openssl', ['req', '-new', ...EC_KEY, '-keyout', keyFile, '-out', request, '-subj', `/CN=${hosts[0]}`]);
  await writeFile(extensions, [
    `subjectAltName=${hosts.map((host) => `DNS:${host}`).join(',')}`,
    'basicConstraints=CA:FALSE',
    'keyUsage=critical,digitalSignature',
    'extendedKeyUsage=serverAuth',
  ].join('\n') + '\n');
  await run('openssl', ['x509', '-req', '-in', request, '-CA', caFile, '-CAkey', caKey, '-CAcreateserial',
                        '-out', certFile, '-days', '2', '-extfile', extensions]);
  return { caFile, keyFile, certFile };
}
