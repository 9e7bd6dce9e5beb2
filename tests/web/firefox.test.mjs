import { testPage } from './page.mjs';

testPage('firefox');
