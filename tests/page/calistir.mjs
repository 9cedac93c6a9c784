// Runs the page tests named on the command line (all when none) with node's
// test runner. Exits 77, which CTest reads as "skipped", when Chromium or the
// npm packages are missing: scripts/test-page installs both.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const burasi = path.dirname(fileURLToPath(import.meta.url));
const chromium = process.env.GLIFORA_CHROMIUM || '/usr/bin/chromium';
const eksik = [];
if (!fs.existsSync(chromium)) eksik.push(`Chromium (${chromium})`);
if (!fs.existsSync(path.join(burasi, 'node_modules', 'playwright-core'))) eksik.push('playwright-core (npm ci)');
if (eksik.length) {
  console.log(`page tests skipped, missing: ${eksik.join(', ')}; scripts/test-page installs them`);
  process.exit(77);
}

let dosyalar = process.argv.slice(2);
if (!dosyalar.length) dosyalar = fs.readdirSync(burasi).filter((f) => f.endsWith('.test.mjs')).sort();
const r = spawnSync(process.execPath, ['--test', '--test-concurrency=1', ...dosyalar.map((f) => path.join(burasi, f))], { stdio: 'inherit', cwd: burasi });
process.exit(r.status ?? 1);
